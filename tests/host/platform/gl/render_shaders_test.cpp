#include "host/platform/gl/render_shaders.h"

#include <gtest/gtest.h>

#include "host/platform/gl/gl_test_support.h"
#include "host/platform/gl/shader_program.h"

namespace host::render_test {
namespace {

// Only the version line may differ between the desktop and the browser build, so every
// program must build both ways. Mesa accepts GLSL ES 3.00 on a desktop core context.
TEST(RenderShadersTest, EveryProgramBuildsAsDesktopAndAsEsGlsl) {
    std::string error;
    const auto window = OpenOffscreenWindow(64, 64, &error);
    if (!window) {
        GTEST_SKIP() << "no GL context can be made here: " << error;
    }
    for (const ShaderSource& source : AllShaderSources()) {
        ShaderProgram desktop;
        EXPECT_TRUE(desktop.Build(source.name, ShaderProgram::DesktopVersionLine(), source.vertex,
                                  source.fragment, &error))
            << error;
        ShaderProgram es;
        if (!es.Build(source.name, ShaderProgram::EsVersionLine(), source.vertex, source.fragment,
                      &error)) {
            // A driver without ES 3.00 support says so on the version line itself.
            if (error.find("version") != std::string::npos &&
                error.find("300") != std::string::npos) {
                GTEST_SKIP() << "this driver does not take GLSL ES 3.00: " << error;
            }
            ADD_FAILURE() << error;
        }
    }
}

TEST(RenderShadersTest, BuildErrorsNameTheProgramAndStage) {
    std::string error;
    const auto window = OpenOffscreenWindow(64, 64, &error);
    if (!window) {
        GTEST_SKIP() << "no GL context can be made here: " << error;
    }
    ShaderProgram program;
    const std::string fine = MeshShaderSource().fragment;
    EXPECT_FALSE(program.Build("broken", ShaderProgram::DesktopVersionLine(), "void main() { x; }",
                               fine, &error));
    EXPECT_NE(error.find("'broken'"), std::string::npos) << error;
    EXPECT_NE(error.find("vertex"), std::string::npos) << error;
}

}  // namespace
}  // namespace host::render_test
