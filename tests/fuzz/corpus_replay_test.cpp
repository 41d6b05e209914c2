/*
 * Feeds stored input files to the fuzz targets as ordinary tests. Inputs gathers the files for a
 * target, Contents reads each one whole, and Replay passes the bytes on, one run per file. The
 * tests add just the setup and cleanup their targets need.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/file_layer_target.h"
#include "fuzz/json_reader_target.h"
#include "fuzz/save_record_target.h"
#include "fuzz/scene_loader_target.h"
#include "fuzz/script_reader_target.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// Every seed and every input a fuzzer ever crashed on, run through the target again: a crash
// or a sanitizer report in a sanitized build fails here without clang or libFuzzer.
std::vector<fs::path> Inputs(const std::string& target) {
    // parent_path drops the last component, so assets at x/assets lead to x/fuzz; a trailing slash
    // in the macro would break that.
    const fs::path root = fs::path(LAPIDARY_ASSETS_DIR).parent_path() / "fuzz";
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "crashes"}) {
        std::error_code missing;
        // With the error code, a directory that cannot be opened yields no entries instead of
        // throwing, so a target may lack a crashes folder.
        for (const auto& entry : fs::directory_iterator(root / kind / target, missing)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory order is unspecified; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class Run>
void Replay(const std::string& target, Run run) {
    const std::vector<fs::path> files = Inputs(target);
    // Without files the loop would pass having tested nothing.
    ASSERT_FALSE(files.empty()) << "no seed corpus for " << target;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string text = Contents(file);
        run(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
}

TEST(FuzzCorpusTest, SaveRecordInputsReadClampAndSaveBackStably) {
    Replay("save_record", fuzz::SaveRecord);
}

TEST(FuzzCorpusTest, FileLayerScriptsWriteNothingOutsideAndReadOnlyWholeRecords) {
    Replay("file_layer", fuzz::FileLayer);
    // Faults are disarmed before the root is removed, so none left by a script can hit the removal
    // or a later test.
    host::FileFaults::Disarm();
    fuzz::FileLayerScript::RemoveRoot();
}

TEST(FuzzCorpusTest, ScriptInputsReadOrFailWithALoadError) {
    Replay("script_reader", fuzz::ScriptReader);
}

TEST(FuzzCorpusTest, SceneAndTemplateInputsLoadOrFailWithALoadError) {
    const fs::path dataDir = testing_support::FreshDataDir("fuzz-scene");
    // Stderr output of the loads is held back; the closing call ends the capture and discards the
    // text.
    testing::internal::CaptureStderr();
    Replay("scene_loader", [&](const std::uint8_t* data, std::size_t size) {
        fuzz::SceneLoader(data, size, LAPIDARY_ASSETS_DIR, dataDir);
    });
    testing::internal::GetCapturedStderr();
}

TEST(FuzzCorpusTest, WhatTheQuickJsonReaderReadsTheLibraryReadsAlike) {
    Replay("json_reader", fuzz::JsonReader);
}

}  // namespace
