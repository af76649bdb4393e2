// Output files: replaced whole or left as they were, streamed or at once, through devices and
// links, by several writers at once, on a full disk and after a killed writer; and the scratch files of
// libraries.
#include "support/OutputFiles.h"
#include "support/TestFolder.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelm {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in folder, sorted.
std::vector<std::string> names(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The message of the ZelmError(Output) that writing the files throws; empty when none.
std::string failure(const std::vector<std::pair<std::string, std::string>>& files) {
    try {
        writeOutputFiles(files);
    } catch (const ZelmError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Output);
        return error.what();
    }
    return {};
}

class OutputFilesTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (folder.path() / name).string(); }
    testing::TestFolder folder;
};

TEST_F(OutputFilesTest, ReplacesAFileKeepingItsPermissionsAndLeavesNothingElse) {
    folder.write("out.html", "old");
    ::chmod(file("out.html").c_str(), 0640);
    writeOutputFile(file("out.html"), "new page");
    writeOutputFile(file("fresh.csv"), "a;b\n");
    EXPECT_EQ(contents(file("out.html")), "new page");
    struct stat status {};
    ASSERT_EQ(::stat(file("out.html").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // A new file gets what the file-creation mask leaves of 0666.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_EQ(::stat(file("fresh.csv").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"fresh.csv", "out.html"}));
}

TEST_F(OutputFilesTest, RefusesWithTheFileAndTheReasonAndKeepsEveryOldFile) {
    folder.write("report.html", "old page");
    folder.write("tables.csv", "old tables");
    std::filesystem::create_directory(file("folder"));
    std::filesystem::create_directory(file("read-only"));
    ::chmod(file("read-only").c_str(), 0555);
    struct Case {
        std::string file, reason;
    };
    std::vector<Case> cases = {
        {file("missing/tables.csv"), "the folder " + file("missing") + " does not exist"},
        {file("folder"), "it is a folder"},
        {"/dev/full", "No space left on device"},
        {"", "the file name is empty"},
    };
    if (::geteuid() != 0) { // a privileged process writes in any folder
        cases.push_back({file("read-only/tables.csv"), "no permission to write in the folder"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The first output is good: neither file changes, as no temporary file stays.
        const std::string message = failure({{file("report.html"), "new page"}, {c.file, "new tables"}});
        EXPECT_NE(message.find((c.file.empty() ? std::string("\"\"") : c.file) + " cannot be written: "),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(contents(file("report.html")), "old page");
    }
    EXPECT_EQ(names(folder.path()),
              (std::vector<std::string>{"folder", "read-only", "report.html", "tables.csv"}));
}

TEST_F(OutputFilesTest, WritesThroughDevicesAndLinks) {
    writeOutputFile("/dev/null", "nothing");
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));

    folder.write("parts/shaft.step", "old part");
    std::filesystem::create_symlink("parts/shaft.step", file("link.step"));
    std::filesystem::create_symlink(file("link.step"), file("link-to-link.step"));
    writeOutputFile(file("link-to-link.step"), "new part");
    EXPECT_TRUE(std::filesystem::is_symlink(file("link.step")));
    EXPECT_TRUE(std::filesystem::is_symlink(file("link-to-link.step")));
    EXPECT_EQ(contents(file("parts/shaft.step")), "new part");
    // A link to a file not there yet makes the file.
    std::filesystem::create_symlink("parts/new.step", file("dangling.step"));
    writeOutputFile(file("dangling.step"), "made");
    EXPECT_EQ(contents(file("parts/new.step")), "made");
    EXPECT_EQ(names(file("parts")), (std::vector<std::string>{"new.step", "shaft.step"}));
}

TEST_F(OutputFilesTest, AStreamReplacesTheFileOnlyWhenCommitted) {
    folder.write("results.jsonl", "old");
    ::chmod(file("results.jsonl").c_str(), 0640);
    const std::string piece(StreamedOutputFile::kBufferSize / 3 + 7, 'x');
    {
        StreamedOutputFile stream(file("results.jsonl"));
        for (int i = 0; i < 5; ++i) {
            stream.write(piece);
        }
        // Past the buffer the content is on its way to the disk, the output still the old one.
        const std::vector<std::string> during = names(folder.path());
        ASSERT_EQ(during.size(), 2u);
        EXPECT_GE(std::filesystem::file_size(folder.path() / during.front()),
                  StreamedOutputFile::kBufferSize);
        EXPECT_EQ(contents(file("results.jsonl")), "old");
    } // a failure on the way: never committed
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"results.jsonl"}));
    EXPECT_EQ(contents(file("results.jsonl")), "old");

    StreamedOutputFile stream(file("results.jsonl"));
    stream.write(piece);
    stream.write("\n");
    stream.commit();
    EXPECT_THROW(stream.write("more"), ZelmError);
    EXPECT_EQ(contents(file("results.jsonl")), piece + "\n");
    struct stat status {};
    ASSERT_EQ(::stat(file("results.jsonl").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"results.jsonl"}));

    // Refused as a set of files is; a device is written through.
    EXPECT_THROW(StreamedOutputFile{folder.string()}, ZelmError);
    EXPECT_THROW(StreamedOutputFile{file("no-folder/results.jsonl")}, ZelmError);
    StreamedOutputFile device("/dev/null");
    device.write(piece);
    device.commit();
}

TEST_F(OutputFilesTest, FourWritersAtOnceEachLeaveAWholeFile) {
    const std::string target = file("report.html");
    std::vector<std::string> pages;
    for (char c : {'a', 'b', 'c', 'd'}) {
        pages.push_back("<html>" + std::string(200000, c) + "</html>");
    }
    writeOutputFile(target, pages[0]);
    std::atomic<bool> torn{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (const std::string& page : pages) {
        writers.emplace_back([&, page] {
            for (int round = 0; round < 10; ++round) {
                try {
                    writeOutputFile(target, page);
                } catch (const ZelmError&) {
                    ++failures;
                }
                const std::string seen = contents(target);
                torn = torn || std::find(pages.begin(), pages.end(), seen) == pages.end();
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_FALSE(torn);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"report.html"}));
}

TEST_F(OutputFilesTest, AKilledWritersFileIsRemovedByTheNextWrite) {
    folder.write("shaft.step", "old part");
    const pid_t writer = ::fork();
    if (writer == 0) {
        OutputFiles outputs;
        outputs.add(file("shaft.step"), "half a new part");
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(contents(file("shaft.step")), "old part");
    const std::vector<std::string> left = names(folder.path());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].rfind(".shaft.step" + std::string(kTemporaryMark) + std::to_string(writer) + "-", 0),
              0u)
        << left[0];
    writeOutputFile(file("shaft.step"), "new part");
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"shaft.step"}));
}

TEST_F(OutputFilesTest, AFullDiskLeavesEveryOldFile) {
    // In a child with a mount namespace of its own: a 64 kB file system, filled by the output.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.string().c_str(), "tmpfs", 0, "size=64k") != 0) {
            ::_exit(77);
        }
        { std::ofstream(file("report.html")) << "old page"; }
        { std::ofstream(file("tables.csv")) << "old tables"; }
        // The page fits, the tables do not: neither file changes.
        const std::string message =
            failure({{file("report.html"), "new page"}, {file("tables.csv"), std::string(200000, 'x')}});
        const bool kept =
            contents(file("report.html")) == "old page" && contents(file("tables.csv")) == "old tables";
        const bool alone = names(folder.path()) == std::vector<std::string>{"report.html", "tables.csv"};
        ::_exit(message.find("the disk is full") != std::string::npos && kept && alone ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "mounting a small tmpfs in a namespace of its own is not permitted here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the full disk's failure, the old files or a leftover";
}

TEST(ScratchFileTest, HoldsWhatALibraryWritesAndIsUnlinkedAtOnce) {
    const ScratchFile scratch;
    std::ofstream(scratch.path(), std::ios::binary | std::ios::trunc) << "STEP text";
    EXPECT_EQ(scratch.contents(), "STEP text");
    // Nothing named is left for a killed process to leave behind.
    if (std::filesystem::exists("/proc/self/fd")) {
        EXPECT_EQ(scratch.path().rfind("/proc/self/fd/", 0), 0u) << scratch.path();
    }
}

} // namespace
} // namespace zelm
