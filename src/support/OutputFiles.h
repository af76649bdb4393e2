// Every file the product writes goes through here: the report and its tables, the pictures, the
// parts and their meshes. A reader of an output sees the old file or the new one, never half of
// either, and a command that writes several files leaves all of them new or all of them as they
// were.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelm {

// The part of a temporary file's name that marks it as ours: ".NAME.zelm-shaft-PID-XXXXXX" beside
// the output NAME. One left behind by a process that no longer runs is removed when the same file
// is written again.
inline constexpr std::string_view kTemporaryMark = ".zelm-shaft-";

// A set of output files replaced together. add() writes each file's content to a fresh temporary
// file in the output's folder and flushes it to the disk; commit() then writes the outputs that
// are devices or pipes (through, as a shell redirection does) and renames the temporary files
// over the others. An output that is a symbolic link is written where the link points; an
// existing file keeps its permissions (and its owner and group where the process may set them).
// A failure throws ZelmError(ErrorKind::Output) naming the file and the reason; until commit()
// has renamed them, the outputs are untouched, and the destructor removes the temporary files of
// a set never committed.
class OutputFiles {
public:
    OutputFiles() = default;
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    void add(const std::string& file, std::string_view content);
    void commit();

private:
    struct Pending {
        std::string file;      // as the caller names it, for messages
        std::string target;    // where the content goes, links followed
        std::string temporary; // empty for a device or a pipe
        std::string content;   // kept for a device or a pipe only
    };
    void discard() noexcept;
    std::vector<Pending> pending_;
};

// One output file written as it is made, for outputs too large to keep in memory: write() adds to a
// fresh temporary file beside the output (through a buffer of kBufferSize bytes), commit() flushes
// it to the disk and renames it over the output, with the permissions and owner as above. Until
// then the output is untouched; a stream never committed (a failure on the way) removes its
// temporary file. A device or a pipe is written through as the content comes. Failures throw
// ZelmError(ErrorKind::Output) naming the file and the reason.
class StreamedOutputFile {
public:
    static constexpr std::size_t kBufferSize = 1 << 16;

    explicit StreamedOutputFile(const std::string& file);
    ~StreamedOutputFile();
    StreamedOutputFile(const StreamedOutputFile&) = delete;
    StreamedOutputFile& operator=(const StreamedOutputFile&) = delete;

    void write(std::string_view data);
    void commit();

private:
    void flushBuffer();
    std::string file_;
    std::string target_;
    std::string temporary_; // empty for a device or a pipe, and once renamed
    int descriptor_ = -1;
    std::string buffer_;
};

// One output file, written as above.
void writeOutputFile(const std::string& file, std::string_view content);
// The outputs of one command (file and content), written together as above.
void writeOutputFiles(const std::vector<std::pair<std::string, std::string>>& files);

// A scratch file for a library that writes only to a named file: a fresh "zelm-shaft-XXXXXX" in
// the temporary folder, unlinked at once where the system lets the file be reopened by its
// descriptor (so that nothing is left when the process is killed), otherwise removed by the
// destructor. Throws ZelmError(ErrorKind::Output) when no such file can be made.
class ScratchFile {
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // The name to hand to the library.
    const std::string& path() const { return path_; }
    // What the library wrote. Throws ZelmError(ErrorKind::Output) when it cannot be read.
    std::string contents() const;

private:
    int descriptor_ = -1;
    std::string path_;
    std::string named_; // the file to remove at the end; empty once unlinked
};

} // namespace zelm
