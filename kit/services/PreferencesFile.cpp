/*
 * Reads, checks, writes and locks the preferences text file. load looks at the file first, opens
 * it without waiting, reads at most MAX_FILE_BYTES and hands the bytes to parse, which rebuilds
 * the Table or throws Damaged. save turns the table into text with serialize, writes it to a
 * temporary named with this process's pid, flushes it, renames it over the file and then flushes
 * the directory. lock takes an exclusive flock on the directory, which the returned Lock keeps
 * until it is destroyed. removeStaleTemporaries reads the pid in each temporary's name to tell a
 * live writer's file from one left by a dead process.
 */
#include "kit/services/PreferencesFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace kit {

namespace {

// First line of every file; parse refuses any other, so changing this text makes every existing
// file read as damaged.
constexpr std::string_view HEADER = "bandora-preferences 1";
// Temporaries are named "preferences.tmp.<pid>.XXXXXX"; removeStaleTemporaries finds them by this
// prefix and reads the pid after it.
constexpr std::string_view TEMP_MARK = ".tmp.";

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Printable ASCII except space and '%'. Escaping every other byte is what lets parse split lines
// on '\n' and fields on ' '.
bool plainByte(unsigned char c) {
    return c > 0x20 && c < 0x7f && c != '%';
}

// Example: "a b" becomes "a%20b", and a byte 0xE9 becomes "%E9".
std::string escape(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (plainByte(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0xf]);
        }
    }
    return out;
}

// Lower-case digits are accepted, though escape writes upper case only.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// line is the 1-based line number, used only in the error text. A raw byte that escape would have
// encoded is refused.
std::string unescape(std::string_view field, std::size_t line) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(field[i]);
        if (c == '%') {
            // "%41" at i = 0 has size 3, so 2 < 3 and it yields 'A'. A field ending in "%4" fails
            // the check and throws.
            int high = i + 2 < field.size() ? hexDigit(field[i + 1]) : -1;
            int low = i + 2 < field.size() ? hexDigit(field[i + 2]) : -1;
            if (high < 0 || low < 0)
                throw PreferencesFile::Damaged("bad escape on line " + std::to_string(line));
            out.push_back(static_cast<char>(high * 16 + low));
            // Skips the two hex digits; the loop's ++i then moves past the second one.
            i += 2;
        } else if (plainByte(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            throw PreferencesFile::Damaged("stray byte on line " + std::to_string(line));
        }
    }
    return out;
}

// from_chars refuses a leading '+', spaces and out-of-range values. The end check makes "12x" fail
// instead of reading 12.
bool parseInteger(std::string_view text, std::int64_t& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR is
// retried.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// A descriptor already held is closed first, which releases its lock before this Lock takes the
// other one's.
PreferencesFile::Lock& PreferencesFile::Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

PreferencesFile::Lock::~Lock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

PreferencesFile::PreferencesFile(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::string PreferencesFile::makeDirectory() const {
    std::error_code ec;
    // Only a folder made here is narrowed to its owner; an existing one (the setting may name any
    // directory) keeps the permissions it has.
    if (std::filesystem::create_directories(directory_, ec)) ::chmod(directory_.c_str(), S_IRWXU);
    // create_directories returns false with no error when the directory already exists, so only a
    // real failure reaches this line.
    if (ec) return "cannot create " + directory_.string() + ": " + ec.message();
    return {};
}

PreferencesFile::Lock PreferencesFile::lock(std::string& failure) const {
    failure = makeDirectory();
    if (!failure.empty()) return {};
    // The directory, not the file: the file is replaced by a rename at every save, so a lock on it
    // would guard an inode that other processes no longer open.
    int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = errnoText("cannot open " + directory_.string());
        return {};
    }
    // The descriptor's O_NONBLOCK does not make flock fail fast: LOCK_EX blocks until the other
    // holder closes its descriptor.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        failure = errnoText("cannot lock " + directory_.string());
        ::close(fd);
        return {};
    }
    // The Lock now owns fd; destroying it closes fd and releases the lock.
    return Lock(fd);
}

// Table is a std::map, so entries come out in key order. Example: {a: true, n: 5} gives
// "bandora-preferences 1\nb a 1\nl n 5\nend 2\n".
std::string PreferencesFile::serialize(const Table& table) {
    std::string out(HEADER);
    out.push_back('\n');
    for (const auto& [key, value] : table) {
        if (const bool* b = std::get_if<bool>(&value)) {
            out += "b " + escape(key) + (*b ? " 1\n" : " 0\n");
        } else if (const std::int64_t* l = std::get_if<std::int64_t>(&value)) {
            out += "l " + escape(key) + ' ' + std::to_string(*l) + '\n';
        } else {
            out += "s " + escape(key) + ' ' + escape(std::get<std::string>(value)) + '\n';
        }
    }
    // The count lets parse detect a file cut off at a line boundary, which still ends in '\n'.
    out += "end " + std::to_string(table.size()) + '\n';
    return out;
}

PreferencesFile::Table PreferencesFile::parse(std::string_view text) {
    if (text.empty()) throw Damaged("the file is empty");
    // Because the text ends in '\n', every find below succeeds, so end is never npos.
    if (text.back() != '\n') throw Damaged("the file does not end with a complete line");
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.front() != HEADER) throw Damaged("unknown header");
    std::string_view last = lines.back();
    std::int64_t count = -1;
    // A file holding only the header line has one line and is refused here. The text "end " alone
    // leaves an empty number, which parseInteger rejects.
    if (lines.size() < 2 || last.substr(0, 4) != "end " || !parseInteger(last.substr(4), count)) {
        throw Damaged("the end line is missing");
    }
    // Example: header, two entries and the end line make 4 lines, so count must be 2.
    if (count != static_cast<std::int64_t>(lines.size()) - 2) throw Damaged("the entry count does not match");

    Table table;
    // Only the lines between the header and the end line are entries; i + 1 is the 1-based line
    // number used in the messages.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string_view line = lines[i];
        std::size_t first = line.find(' ');
        std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        // An entry needs exactly two spaces, the first at index 1, so its type is one character.
        // In "b key 1" first is 1 and second is 5, and the key is line[2..5).
        if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos ||
            first != 1) {
            throw Damaged("malformed entry on line " + std::to_string(i + 1));
        }
        std::string key = unescape(line.substr(2, second - 2), i + 1);
        std::string_view field = line.substr(second + 1);
        Value value;
        switch (line[0]) {
            case 'b':
                if (field != "0" && field != "1")
                    throw Damaged("bad boolean on line " + std::to_string(i + 1));
                value = field == "1";
                break;
            case 'l': {
                std::int64_t number = 0;
                if (!parseInteger(field, number))
                    throw Damaged("bad number on line " + std::to_string(i + 1));
                value = number;
                break;
            }
            case 's':
                value = unescape(field, i + 1);
                break;
            default:
                throw Damaged("unknown entry type on line " + std::to_string(i + 1));
        }
        // serialize, working from a map, never writes a key twice, so a repeated key means the
        // text did not come from it.
        if (!table.emplace(std::move(key), std::move(value)).second) {
            throw Damaged("repeated key on line " + std::to_string(i + 1));
        }
    }
    return table;
}

PreferencesFile::LoadResult PreferencesFile::load() const {
    LoadResult result;
    struct stat info {};
    // Opening a device can act on it, and opening a fifo waits for a writer that may never come: look
    // first, and open without waiting (something may take the name in between).
    if (::stat(path().c_str(), &info) != 0) {
        // A missing file is not a problem: the result keeps an empty table and an empty problem.
        if (errno != ENOENT) result.problem = errnoText("cannot open " + path().string());
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.problem = path().string() + " is not a regular file";
        return result;
    }
    // If a fifo takes the name after stat, O_NONBLOCK keeps open from waiting, and the fstat below
    // refuses it.
    int fd = ::open(path().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) result.problem = errnoText("cannot open " + path().string());
        return result;
    }
    std::string bytes;
    if (::fstat(fd, &info) != 0) {
        result.problem = errnoText("cannot read " + path().string());
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = path().string() + " is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_BYTES) {
        result.problem = path().string() + " is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.problem = errnoText("cannot read " + path().string());
                break;
            }
            // If the file shrank since fstat, reading stops early; the shorter text then usually
            // fails parse's end-line check.
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    // After any read problem the table stays empty.
    if (!result.problem.empty()) return result;
    try {
        result.table = parse(bytes);
    } catch (const Damaged& damaged) {
        result.problem = path().string() + " is damaged: " + damaged.what();
    }
    return result;
}

std::string PreferencesFile::save(const Table& table) const {
    if (std::string failure = makeDirectory(); !failure.empty()) return failure;

    // With pid 1234 this gives "<dir>/preferences.tmp.1234.XXXXXX". mkostemp rewrites the six X's
    // in place, so it needs the writable copy made below.
    std::string pattern = (directory_ / (std::string(FILE_NAME) + std::string(TEMP_MARK) +
                                         std::to_string(::getpid()) + ".XXXXXX"))
                              .string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errnoText("cannot create a temporary file in " + directory_.string());

    std::string failure;
    // Only the first error is kept, and close is still called after a failed write or fsync.
    if (!writeAll(fd, serialize(table))) {
        failure = errnoText("cannot write " + std::string(name.data()));
    } else if (::fsync(fd) != 0) {
        failure = errnoText("cannot flush " + std::string(name.data()));
    }
    if (::close(fd) != 0 && failure.empty()) failure = errnoText("cannot close " + std::string(name.data()));
    // The rename happens only after the temporary is written, flushed and closed. rename replaces
    // the file in one step, so a reader sees either the old file or the new one.
    if (failure.empty() && ::rename(name.data(), path().c_str()) != 0) {
        failure = errnoText("cannot replace " + path().string());
    }
    if (!failure.empty()) {
        ::unlink(name.data());
        return failure;
    }
    // The rename is only durable once the directory entry itself reaches the disk.
    int dirFd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    // From here on the new file is already in place, even when a failure is returned.
    if (dirFd < 0) return errnoText("cannot open " + directory_.string());
    if (::fsync(dirFd) != 0) failure = errnoText("cannot flush " + directory_.string());
    ::close(dirFd);
    return failure;
}

void PreferencesFile::removeStaleTemporaries() const {
    std::error_code ec;
    std::string prefix = std::string(FILE_NAME) + std::string(TEMP_MARK);
    std::filesystem::directory_iterator it(directory_, ec);
    if (ec) return;
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        std::size_t dot = rest.find('.');
        std::int64_t pid = 0;
        // Names that do not have the form "<prefix><integer>." are left alone.
        if (dot == std::string_view::npos || !parseInteger(rest.substr(0, dot), pid)) continue;
        // Another live process may be in the middle of its own save; leave its temporary alone.
        bool writerAlive =
            pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        // Errors from remove are ignored; ec is reused for every entry.
        if (!writerAlive) std::filesystem::remove(entry.path(), ec);
    }
}

std::filesystem::path PreferencesFile::keepDamaged() const {
    std::filesystem::path aside = path();
    aside += ".damaged";
    // rename replaces any earlier ".damaged" file. It fails, and an empty path is returned, when
    // the file is already gone.
    if (::rename(path().c_str(), aside.c_str()) != 0) return {};
    return aside;
}

}  // namespace kit
