// Output files through temporary files beside them, and scratch files for libraries.
#include "support/OutputFiles.h"

#include "support/ZelmError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <tuple>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelm {

namespace {

// The most symbolic links followed from an output to its file, as the system's own limit.
constexpr int kMaxLinks = 40;
// The longest part of an output's name kept in its temporary file's name (names have 255 bytes).
constexpr std::size_t kNameKept = 200;

[[noreturn]] void refuse(const std::string& file, const std::string& reason) {
    throw ZelmError(ErrorKind::Output, file + " cannot be written: " + reason);
}

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// Why a file could not be made in folder, or written, from the system's error number.
std::string reason(int error, const std::string& folder) {
    switch (error) {
    case ENOENT:
        return "the folder " + folder + " does not exist";
    case ENOTDIR:
        return "a part of the folder " + folder + " is not a folder";
    case EACCES:
    case EPERM:
        return "no permission to write in the folder " + folder;
    case EROFS:
        return "the folder " + folder + " is on a read-only file system";
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk quota is used up";
    default:
        return std::strerror(error);
    }
}

// Writes all of data; 0, or the error number.
int writeAll(int descriptor, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(descriptor, data.data() + done, data.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// The file a path names once its symbolic links are followed (it need not exist).
std::string followLinks(const std::string& file) {
    std::string path = file;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) {
            refuse(file, std::strerror(errno));
        }
        link.resize(static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : (std::filesystem::path(path).parent_path() / link).string();
    }
    refuse(file, "too many symbolic links");
}

// The process number in a temporary file's name after its mark, or 0.
pid_t markedProcess(std::string_view rest) {
    pid_t process = 0;
    std::size_t i = 0;
    for (; i < rest.size() && i < 10 && rest[i] >= '0' && rest[i] <= '9'; ++i) {
        process = process * 10 + (rest[i] - '0');
    }
    return i > 0 && i < rest.size() && rest[i] == '-' ? process : 0;
}

// Removes the temporary files of the output name in folder left by processes that have ended.
void removeLeftovers(const std::string& folder, const std::string& prefix) {
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name(entry->d_name);
        if (name.substr(0, prefix.size()) != prefix) {
            continue;
        }
        const pid_t process = markedProcess(name.substr(prefix.size()));
        if (process > 0 && process != ::getpid() && ::kill(process, 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(directory), entry->d_name, 0);
        }
    }
    ::closedir(directory);
}

std::string randomLetters(std::size_t count) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += letters[pick(generator)];
    }
    return text;
}

// A fresh temporary file for target in its folder: its name, and its descriptor open for writing.
std::pair<std::string, int> createTemporary(const std::string& file, const std::string& target,
                                            const struct stat* existing) {
    const std::string folder = folderOf(target);
    const std::string prefix = "." + std::filesystem::path(target).filename().string().substr(0, kNameKept) +
                               std::string(kTemporaryMark);
    removeLeftovers(folder, prefix);
    const std::string stem =
        (std::filesystem::path(folder) / prefix).string() + std::to_string(::getpid()) + "-";
    // A new file gets the permissions the user's file-creation mask leaves, as any program's.
    const mode_t mode = existing != nullptr ? S_IRUSR | S_IWUSR : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + randomLetters(6);
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            return {std::move(name), descriptor};
        }
        if (errno != EEXIST) {
            refuse(file, reason(errno, folder));
        }
    }
    refuse(file, "no temporary file can be made in the folder " + folder);
}

// An output opened for writing: the file its links lead to, and the temporary file beside it
// with its descriptor; for a device or a pipe no temporary file (and no descriptor yet).
struct OpenedOutput {
    std::string target;
    std::string temporary;
    int descriptor = -1;
};

// Checks an output and makes its temporary file, with the owner and permissions of the file it
// replaces. Throws ZelmError(ErrorKind::Output) naming the file.
OpenedOutput openOutput(const std::string& file) {
    if (file.empty()) {
        refuse("\"\"", "the file name is empty");
    }
    OpenedOutput opened{followLinks(file), {}, -1};
    struct stat status {};
    const bool exists = ::stat(opened.target.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
        refuse(file, "it is a folder");
    }
    if (exists && !S_ISREG(status.st_mode)) {
        return opened;
    }
    if (exists && ::access(opened.target.c_str(), W_OK) != 0) {
        refuse(file, "the file is read-only");
    }
    std::tie(opened.temporary, opened.descriptor) =
        createTemporary(file, opened.target, exists ? &status : nullptr);
    if (exists) {
        // The owner first: changing it may clear the set-ID bits that the mode then restores. Only
        // a privileged process may give a file away; for others the file becomes theirs.
        if (::fchown(opened.descriptor, status.st_uid, status.st_gid) != 0) {
            (void)::fchown(opened.descriptor, static_cast<uid_t>(-1), status.st_gid);
        }
        if (::fchmod(opened.descriptor, status.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(opened.descriptor);
            ::unlink(opened.temporary.c_str());
            refuse(file, reason(error, folderOf(opened.target)));
        }
    }
    return opened;
}

// Flushes a temporary file to the disk and closes it; the first error number, or 0.
int closeFlushed(int descriptor, int error) {
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// The rename of a temporary file reaches the disk with its folder.
void flushFolder(const std::string& target) {
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
}

} // namespace

OutputFiles::~OutputFiles() {
    discard();
}

void OutputFiles::discard() noexcept {
    for (const Pending& pending : pending_) {
        if (!pending.temporary.empty()) {
            ::unlink(pending.temporary.c_str());
        }
    }
    pending_.clear();
}

void OutputFiles::add(const std::string& file, std::string_view content) {
    OpenedOutput opened = openOutput(file);
    if (opened.temporary.empty()) {
        // A device or a pipe is written through when the set is committed.
        pending_.push_back({file, std::move(opened.target), {}, std::string(content)});
        return;
    }
    pending_.push_back({file, opened.target, opened.temporary, {}});
    int error = writeAll(opened.descriptor, content);
    error = closeFlushed(opened.descriptor, error);
    if (error != 0) {
        discard();
        refuse(file, reason(error, folderOf(opened.target)));
    }
}

void OutputFiles::commit() {
    for (const Pending& pending : pending_) {
        if (!pending.temporary.empty()) {
            continue;
        }
        const int descriptor = ::open(pending.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        int error = descriptor < 0 ? errno : writeAll(descriptor, pending.content);
        if (descriptor >= 0 && ::close(descriptor) != 0 && error == 0) {
            error = errno;
        }
        if (error != 0) {
            const std::string file = pending.file;
            discard();
            refuse(file, std::strerror(error));
        }
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& pending = pending_[i];
        if (pending.temporary.empty()) {
            continue;
        }
        if (::rename(pending.temporary.c_str(), pending.target.c_str()) != 0) {
            const int error = errno;
            const std::string file = pending.file;
            const std::string folder = folderOf(pending.target);
            // The files renamed so far are new; the others keep their old content.
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
            discard();
            refuse(file, reason(error, folder));
        }
        pending.temporary.clear();
        flushFolder(pending.target);
    }
    pending_.clear();
}

void writeOutputFile(const std::string& file, std::string_view content) {
    OutputFiles files;
    files.add(file, content);
    files.commit();
}

void writeOutputFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    OutputFiles outputs;
    for (const auto& [file, content] : files) {
        outputs.add(file, content);
    }
    outputs.commit();
}

StreamedOutputFile::StreamedOutputFile(const std::string& file) : file_(file) {
    OpenedOutput opened = openOutput(file);
    target_ = std::move(opened.target);
    temporary_ = std::move(opened.temporary);
    descriptor_ = opened.descriptor;
    if (temporary_.empty()) {
        descriptor_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (descriptor_ < 0) {
            refuse(file_, std::strerror(errno));
        }
    }
    buffer_.reserve(kBufferSize);
}

StreamedOutputFile::~StreamedOutputFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
}

void StreamedOutputFile::write(std::string_view data) {
    if (descriptor_ < 0) {
        refuse(file_, "the file is already complete");
    }
    buffer_.append(data);
    if (buffer_.size() >= kBufferSize) {
        flushBuffer();
    }
}

void StreamedOutputFile::flushBuffer() {
    const int error = writeAll(descriptor_, buffer_);
    buffer_.clear();
    if (error != 0) {
        refuse(file_, reason(error, folderOf(target_)));
    }
}

void StreamedOutputFile::commit() {
    if (descriptor_ < 0) {
        refuse(file_, "the file is already complete");
    }
    flushBuffer();
    const int descriptor = std::exchange(descriptor_, -1);
    if (temporary_.empty()) {
        if (::close(descriptor) != 0) {
            refuse(file_, std::strerror(errno));
        }
        return;
    }
    int error = closeFlushed(descriptor, 0);
    if (error == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        refuse(file_, reason(error, folderOf(target_)));
    }
    temporary_.clear();
    flushFolder(target_);
}

ScratchFile::ScratchFile() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : folder) / "zelm-shaft-XXXXXX").string();
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        refuse(pattern, reason(errno, folderOf(pattern)));
    }
    const std::string reopened = "/proc/self/fd/" + std::to_string(descriptor_);
    if (::access(reopened.c_str(), W_OK) == 0 && ::unlink(pattern.c_str()) == 0) {
        path_ = reopened;
    } else {
        path_ = pattern;
        named_ = pattern;
    }
}

ScratchFile::~ScratchFile() {
    if (!named_.empty()) {
        ::unlink(named_.c_str());
    }
    ::close(descriptor_);
}

std::string ScratchFile::contents() const {
    std::string text;
    char buffer[65536];
    off_t offset = 0;
    while (true) {
        const ssize_t got = ::pread(descriptor_, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw ZelmError(ErrorKind::Output,
                            "a scratch file cannot be read back: " + std::string(std::strerror(errno)));
        }
        if (got == 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

} // namespace zelm
