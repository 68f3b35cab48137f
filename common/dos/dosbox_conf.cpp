// Reading a DOSBox configuration as DOSBox 0.74 reads it: lines trimmed,
// blank lines and lines starting with # or % skipped, a [name] line of a
// section DOSBox knows starting that section. In [autoexec] each line is a
// command of DOSBox's shell; MOUNT takes its options anywhere on the line
// and then a drive and a folder, words parted by blanks, a word that starts
// with a double quote running to the next one.
#include "common/dos/dosbox_conf.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "common/base/text.h"

namespace vtl::dos {
namespace fs = std::filesystem;

namespace {

// Written in small letters because Read lowers a header's name before looking for it here. A
// bracketed name that is not in the list changes nothing, so a line "[games]" inside [autoexec] is
// skipped and the commands after it still count.
constexpr std::array<std::string_view, 14> kSections = {
    "sdl", "dosbox",  "render",   "cpu",    "mixer", "midi", "sblaster",
    "gus", "speaker", "joystick", "serial", "dos",   "ipx",  "autoexec"};
// MOUNT's options that take the next word as their value, and those that
// stand alone.
constexpr std::array<std::string_view, 5> kValueOptions = {"-t", "-label", "-size", "-freesize",
                                                           "-usecd"};
constexpr std::array<std::string_view, 6> kFlagOptions = {"-ioctl",     "-ioctl_dx", "-ioctl_dio",
                                                          "-ioctl_mci", "-noioctl",  "-aspi"};
// Compared with the value exactly as written, unlike the option before it: "-T cdrom" is taken,
// "-t CDROM" is refused.
constexpr std::array<std::string_view, 3> kDriveTypes = {"dir", "floppy", "cdrom"};

// The carriage return counts as a blank, so Trim also clears the end of a line that came with CR
// LF.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// The words of a command; nothing when a quote is left open.
std::optional<std::vector<std::string>> CommandWords(std::string_view text) {
    // A quote opens a quoted word only where a word starts; inside a bare word it is an ordinary
    // character, so c:"my dir" gives the two words c:"my and dir". A pair of quotes with nothing
    // between them gives an empty word.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
        } else if (text[i] == '"') {
            std::size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            words.emplace_back(text.substr(i + 1, end - i - 1));
            // No blank is needed after the closing quote: "/a b"x gives the words /a b and x.
            i = end + 1;
        } else {
            std::size_t start = i;
            while (i < text.size() && !IsBlank(text[i])) ++i;
            words.emplace_back(text.substr(start, i - start));
        }
    }
    return words;
}

// "~" and "~/x" are the home folder, "~name/x" that user's, as DOSBox
// expands them.
std::string ExpandHome(const std::string& path) {
    if (path.empty() || path[0] != '~') return path;
    std::size_t slash = path.find('/');
    // For "~name/x" the slash is at 5, so the 4 characters from 1 are the user and "/x" is the
    // rest. For "~/x" the slash is at 1 and the user comes out empty.
    std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash);
    const char* home = nullptr;
    if (user.empty()) {
        home = std::getenv("HOME");
        // An empty HOME counts like an unset one; the password entry of the running user then
        // gives the folder.
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
    } else if (const passwd* pw = getpwnam(user.c_str())) {
        home = pw->pw_dir;
    }
    // With no home found the path goes back with its "~" still in front. That makes it a relative
    // path, which Mount refuses, so an unknown user ends in a message naming the line.
    return home ? std::string(home) + rest : path;
}

// A drive word: "c" or "c:", any case; 0 for anything else.
char DriveWord(std::string_view word) {
    // A word of two characters must end in a colon; the test comes first, but it reads word[1]
    // only once the size is known to be 2.
    if (word.size() == 2 && word[1] != ':') return 0;
    if (word.empty() || word.size() > 2) return 0;
    char letter = AsciiCapital(word[0]);
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// Returns nothing and fills `why` on failure. Each way out after the open closes the descriptor.
std::optional<std::string> ReadWhole(const fs::path& file, std::string& why) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    // A directory can be opened read-only as well, so the kind is checked on the open descriptor
    // before anything is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a file";
        close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is made before the close, which may change errno.
            why = std::strerror(errno);
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

// Gathers the drive map line by line. A later command depends on what mounts_ and taken_ hold from
// earlier ones, so the lines must be handled in file order, and one Reader serves one reading.
class Reader {
  public:
    explicit Reader(const fs::path& conf) : conf_(conf.string()) {}

    DosboxDrives Read(const fs::path& conf) {
        std::string why;
        std::optional<std::string> text = ReadWhole(conf, why);
        if (!text) {
            result_.refusal = conf_ + ": cannot be read (" + why + ")";
            return result_;
        }
        bool inAutoexec = false;
        int number = 0;
        // Each line is a view into `text`, which has to stay alive and unchanged through the loop;
        // whatever is kept from a line is copied into strings.
        std::string_view rest = *text;
        // The first refusal ends the reading, so it is the one reported.
        while (!rest.empty() && result_.refusal.empty()) {
            std::size_t end = rest.find('\n');
            std::string_view line = Trim(rest.substr(0, end));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            // Counted before blank lines and comments are skipped, so that the number is the
            // line's place in the file.
            ++number;
            if (line.empty() || line[0] == '#' || line[0] == '%') continue;
            if (line[0] == '[') {
                std::size_t close = line.find(']');
                if (close == std::string_view::npos) continue;
                std::string name = AsciiSmalls(line.substr(1, close - 1));
                if (OneOf(kSections, name)) inAutoexec = name == "autoexec";
                continue;
            }
            if (inAutoexec) Command(line, number);
        }
        // The map hands the mounts over by letter, whatever their order in the file. Mounts found
        // before a refusal are handed over too, so a caller has to look at the refusal first.
        for (const auto& [letter, mount] : mounts_) result_.mounts.push_back(mount);
        return result_;
    }

  private:
    void Refuse(int number, std::string_view line, const std::string& why) {
        result_.refusal =
            conf_ + ":" + std::to_string(number) + ": " + std::string(line) + ": " + why;
    }

    void Command(std::string_view line, int number) {
        std::string_view command = line;
        // The line is not empty here, but "@" alone leaves an empty command; that gives no words
        // and is passed over below.
        if (command[0] == '@') command = Trim(command.substr(1));
        std::optional<std::vector<std::string>> words = CommandWords(command);
        if (!words || words->empty()) {
            // An open quote matters only on a line that starts with mount. Other shell commands,
            // such as an echo with a single quote mark, are passed over.
            if (!words && AsciiSmalls(command).starts_with("mount")) {
                Refuse(number, line, "a double quote is left open");
            }
            return;
        }
        std::string name = AsciiSmalls((*words)[0]);
        if (name == "imgmount" || name == "imgmount.com") {
            Image(*words, line, number);
        } else if (name == "mount" || name == "mount.com") {
            Mount(*words, line, number);
        }
    }

    // DOSBox mounts a disk image there: nothing the suite can reach.
    void Image(const std::vector<std::string>& words, std::string_view line, int number) {
        // Only the word right after the command is tried as the letter; a drive number such as 2
        // gives 0 and leaves no entry.
        char letter = words.size() > 1 ? DriveWord(words[1]) : 0;
        // DOSBox mounts no image over a drive it has already.
        if (letter == 0 || mounts_.count(letter)) return;
        // Keeps a later MOUNT line from taking the letter, until a "-u" frees it.
        taken_.insert(letter);
        result_.leftOut.push_back(
            {letter, conf_ + ":" + std::to_string(number) + ": " + std::string(line) +
                         ": a disk image, which the suite cannot " + "reach; " +
                         std::string(1, letter) + ": is left out of the drive map"});
    }

    void Mount(const std::vector<std::string>& words, std::string_view line, int number) {
        // The whole line is searched, quoted folders included, so a folder named "50%" is refused
        // too.
        if (line.find_first_of("%<>|") != std::string_view::npos) {
            Refuse(number, line,
                   "%, <, > and | change a line in DOSBox's shell; write the "
                   "mount line without them");
            return;
        }
        std::vector<std::string> options, places;
        std::optional<char> unmount;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& word = words[i];
            std::string option = AsciiSmalls(word);
            if (OneOf(kValueOptions, option) || option == "-u") {
                if (i + 1 >= words.size()) {
                    Refuse(number, line, word + " needs a value");
                    return;
                }
                // The next word is the value whatever it looks like: in "-label -x" the "-x" is
                // not read as an option.
                const std::string& value = words[++i];
                if (option == "-u") {
                    // A bad letter is stored as 0, which the test after the loop tells apart from
                    // a line without "-u".
                    unmount = DriveWord(value);
                    continue;
                }
                if (option == "-t" && !OneOf(kDriveTypes, value)) {
                    Refuse(number, line, "-t takes dir, floppy or cdrom");
                    return;
                }
                options.push_back(word);
                options.push_back(value);
            } else if (OneOf(kFlagOptions, option)) {
                options.push_back(word);
            } else if (option == "-cd") {
                return;  // lists the CD-ROM drives, mounts nothing
            } else if (!word.empty() && word[0] == '-') {
                Refuse(number, line, "MOUNT has no option " + word);
                return;
            } else {
                places.push_back(word);
            }
        }
        // "-u" decides the line: a drive and folder given beside it are not mounted.
        if (unmount) {
            if (*unmount == 0) {
                Refuse(number, line, "-u needs a drive letter");
            } else {
                mounts_.erase(*unmount);
                taken_.erase(*unmount);
            }
            return;
        }
        if (places.empty()) return;  // lists the drives, mounts nothing
        // An unquoted "mount c /my games" gives three places: c, /my and games.
        if (places.size() != 2) {
            Refuse(number, line,
                   "a mount line gives a drive letter and one folder (a folder with blanks "
                   "goes in double quotes)");
            return;
        }
        char letter = DriveWord(places[0]);
        if (letter == 0) {
            Refuse(number, line, places[0] + " is no drive letter");
            return;
        }
        if (letter == 'Z') {
            Refuse(number, line, "Z: is DOSBox's own drive and cannot be a drive of the suite");
            return;
        }
        fs::path root = ExpandHome(places[1]);
        if (root.is_relative()) {
            Refuse(number, line,
                   "the folder is relative, and DOSBox would take it from the folder it was "
                   "started in; give the folder from / or ~");
            return;
        }
        // DOSBox keeps the first mount of a letter and refuses the others.
        if (mounts_.count(letter) || taken_.count(letter)) return;
        // The path is tidied as text only, "/games/../dos" becoming "/dos"; whether the folder
        // exists is not looked at here.
        mounts_[letter] = DosboxMount{letter, root.lexically_normal(), options, number};
    }

    std::string conf_;
    DosboxDrives result_;
    std::map<char, DosboxMount> mounts_;
    std::set<char> taken_;  // by a disk image
};

}  // namespace

DosboxDrives ReadDosboxDrives(const fs::path& conf) {
    return Reader(conf).Read(conf);
}

}  // namespace vtl::dos
