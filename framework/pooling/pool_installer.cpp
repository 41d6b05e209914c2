/*
 * At its start, reads the JSON pool assets below one assets folder and hands the whole list to the
 * engine's PoolingSystem, which makes the copies. The files are read in sorted path order. The
 * list is all or nothing: one bad asset fails the engine, and no pool is set up from the folder.
 */
#include "framework/pooling/pool_installer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/pooling/pooling_system.h"
#include "host/app/engine.h"

namespace Ravlo::Pooling {
namespace {

// A folder that is missing or cannot be opened gives an empty list, because the error code ends
// the loop before its first step.
std::vector<std::filesystem::path> JsonFilesUnder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(folder, error);
    for (; !error && walk != std::filesystem::recursive_directory_iterator();
         walk.increment(error)) {
        std::error_code ignored;
        if (walk->is_regular_file(ignored) && walk->path().extension() == ".json") {
            files.push_back(walk->path());
        }
    }
    // Directory order is unspecified, and of two assets for the same template name PoolingSystem
    // keeps the first, so sorting makes that choice repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::shared_ptr<Pool> ReadPool(const std::filesystem::path& file, host::Engine& engine) {
    host::LoadContext context;
    context.scene = &engine.GetScene();
    context.templates = &engine.Templates();
    context.file = file.string();
    std::ifstream in(file);
    if (!in) {
        context.Fail("cannot open the pool asset");
    }
    host::Json data = host::Json::parse(in, nullptr, false);
    if (data.is_discarded()) {
        context.Fail("not valid JSON");
    }
    std::shared_ptr<Pool> pool;
    host::FieldCodec<std::shared_ptr<Pool>>::Read(data, pool, context);
    if (pool == nullptr) {
        context.Fail("expected a pool asset: {\"class\": \"Pool\", \"fields\": {...}}");
    }
    // Without a template there is no name to key the pool by, and InitPool would skip it silently.
    if (!pool->prefab) {
        context.field = "prefab";
        context.Fail("a pool needs a template");
    }
    return pool;
}

}  // namespace

void PoolInstaller::Start() {
    if (!usePooling) {
        return;
    }
    const std::vector<std::shared_ptr<IPoolData>> pools = LoadPools();
    // LoadPools returns an empty list both for an empty folder and after a fault; the engine's
    // failure tells the two apart.
    if (GetEngine().Failure()) {
        return;
    }
    PoolingSystem::Of(GetEngine()).Init(GetScene(), pools, baseCapacity);
}

std::vector<std::shared_ptr<IPoolData>> PoolInstaller::LoadPools() {
    std::vector<std::shared_ptr<IPoolData>> pools;
    const std::filesystem::path folder = GetEngine().Options().assetsDir / loadingPath;
    for (const auto& file : JsonFilesUnder(folder)) {
        try {
            pools.push_back(ReadPool(file, GetEngine()));
        } catch (const host::LoadError& error) {
            GetEngine().Fail(error.what());
            return {};
        }
    }
    return pools;
}

}  // namespace Ravlo::Pooling

LAPIDARY_REGISTER_COMPONENT(Ravlo::Pooling::PoolInstaller, "PoolInstaller")
