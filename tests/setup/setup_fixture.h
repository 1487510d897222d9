#pragma once

#include "setup/core/boxes.h"
#include "setup/core/dde_api.h"
#include "setup/core/distribution_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A private folder per test, removed afterwards.
class ScratchTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("zeba-setup-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Compresses the text as the disk build does: mscompress, then the disk's name, and lists its
    // SHA-256 (by sha256sum) in the disk's checksum list. (mscompress garbles texts shorter than
    // 16 bytes, so tests use longer ones.)
    void AddCompressed(const fs::path& disk, const std::string& name, const std::string& text,
                       fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        fs::create_directories(disk);
        const fs::path plain = disk / name;
        WriteAll(plain, text);
        const std::string sum =
            "cd '" + disk.string() + "' && sha256sum '" + name + "' >> " + kChecksumListFile;
        ASSERT_EQ(std::system(sum.c_str()), 0);
        const std::string command = std::string("mscompress '") + plain.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        fs::remove(plain);
        fs::rename(disk / (name + "_"), disk / CompressedName(name));
        fs::permissions(disk / CompressedName(name), perms);
    }

    // A disk with every file of the table, each holding its own name a few times over.
    void MakeDisk(const fs::path& disk) {
        for (const DistributionFile& file : DistributionFiles()) {
            const bool program = file.role == FileRole::Program;
            AddCompressed(disk, file.name, Content(file.name),
                          program ? fs::perms::owner_all
                                  : fs::perms::owner_read | fs::perms::owner_write);
        }
    }

    static std::string Content(const std::string& name) {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += name + " line " + std::to_string(i) + "\n";
        return text;
    }

    fs::path root_;
};

// Keeps every box and answers from a script, else with the box's default.
class ScriptedBoxes : public BoxSink {
public:
    BoxAnswer Show(const Box& box) override {
        boxes.push_back(box);
        if (onBox)
            onBox(box);
        return next < script.size() ? script[next++] : box.defaultAnswer;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Box& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

    std::vector<Box> boxes;
    std::vector<BoxAnswer> script;
    std::size_t next = 0;
    std::function<void(const Box&)> onBox;
};

// An exchange that records what is sent and fails as told.
class RecordingDde : public DdeApi {
public:
    unsigned Initialize(DdeCallback told, unsigned) override {
        callback = std::move(told);
        return initializeError;
    }
    DdeHandle CreateStringHandle(const std::string& text) override {
        strings.push_back(text);
        return strings.size();
    }
    void FreeStringHandle(DdeHandle) override {}
    DdeHandle Connect(DdeHandle, DdeHandle) override {
        ++connects;
        lastError = connectError;
        return connectError ? 0 : 77;
    }
    DdeHandle ClientTransaction(const std::string& data, DdeHandle, DdeHandle,
                                DdeTransactionType type, unsigned timeoutMs) override {
        if (type == DdeTransactionType::Execute)
            executes.push_back(data);
        timeouts.push_back(timeoutMs);
        lastError = transactionError;
        return transactionError ? 0 : 1;
    }
    std::size_t GetData(DdeHandle, char*, std::size_t) override { return 0; }
    unsigned GetLastError() override { return std::exchange(lastError, 0u); }
    void Disconnect(DdeHandle) override { ++disconnects; }
    void Uninitialize() override { ++uninitializes; }

    unsigned initializeError = 0;
    unsigned connectError = 0;
    unsigned transactionError = 0;
    unsigned lastError = 0;
    int connects = 0;
    int disconnects = 0;
    int uninitializes = 0;
    std::vector<std::string> strings;
    std::vector<std::string> executes;
    std::vector<unsigned> timeouts;
    DdeCallback callback;
};

// The execute data of a command: its text and the terminating zero.
inline std::string WithZero(const std::string& text) {
    return std::string(text.c_str(), text.size() + 1);
}
