#pragma once
#include <vector>

namespace host {

// The renderer's GLSL, as bodies without a version line. They stay inside GLSL ES 3.00 (with
// precision guarded for desktop), so only the version line differs between targets.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

const ShaderSource& MeshShaderSource();
const ShaderSource& FigureShaderSource();
const ShaderSource& ShadowShaderSource();
const ShaderSource& SparkleShaderSource();
const ShaderSource& UiShaderSource();
const ShaderSource& LineShaderSource();
const ShaderSource& DownsampleShaderSource();
std::vector<ShaderSource> AllShaderSources();

}  // namespace host
