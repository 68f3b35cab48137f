// A tiny program of a run for the console tests: does the steps named by its
// arguments, so that tests can watch several programs share one console.
//   print:TEXT   a line of text
//   keys:N       waits for N keys, writes each as a line of its codes
//   poll         polls until a key comes, writes it
//   child:STEP   runs this program again with STEP and waits for it
//   handover:STEP  replaces this program by itself with STEP
//   badhandover  tries to hand over to a program that does not exist and
//                goes on, as the command layer does
//   tone:HZ:N    one tone; beep: the bell
//   look         a double-line box in yellow on blue, an inverse field and a
//                block cursor, at the top
//   bottom:TEXT  TEXT on row 25; top:TEXT on row 1
//   keep:TEXT    TEXT on row 1 of a cleared screen, kept for after the run
//   sleep:N      sleeps N seconds (a program at work)
//   after:TEXT   gives the terminal to a user's program (none runs), shows
//                TEXT after its screen, waits for a key, takes it back
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/console/console.h"

namespace con = vtl::con;

namespace {

void WriteCodes(con::Key key) {
    std::string line;
    for (unsigned char c : key.PcBytes()) line += (line.empty() ? "" : ",") + std::to_string(c);
    con::PrintLine(line);
}

void RunChild(const char* self, const std::string& step) {
    con::BeforeChild(false);
    pid_t pid = fork();
    if (pid == 0) {
        execl(self, self, step.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    con::AfterChild(false);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string step = argv[i];
        std::string word = step.substr(0, step.find(':'));
        std::string rest =
            step.find(':') == std::string::npos ? "" : step.substr(step.find(':') + 1);
        if (word == "print") {
            con::PrintLine(rest);
        } else if (word == "keys") {
            for (int n = std::atoi(rest.c_str()); n > 0; --n) WriteCodes(con::WaitKey());
        } else if (word == "poll") {
            con::Key key;
            while ((key = con::PollKey()).None()) {
            }
            WriteCodes(key);
        } else if (word == "child") {
            RunChild(argv[0], rest);
        } else if (word == "handover") {
            con::BeforeHandOver();
            execl(argv[0], argv[0], rest.c_str(), static_cast<char*>(nullptr));
            return 127;
        } else if (word == "badhandover") {
            con::BeforeHandOver();
            execl("/nonexistent/vtl-probe", "vtl-probe", static_cast<char*>(nullptr));
            con::AfterChild(false);
        } else if (word == "tone") {
            con::Tone(std::atoi(rest.c_str()), std::atoi(rest.substr(rest.find(':') + 1).c_str()));
        } else if (word == "after") {
            con::BeforeChild(true);
            WriteCodes(con::WaitKeyAfterUserProgram(rest));
            con::AfterChild(true);
        } else if (word == "look") {
            con::SetColours(14, 1);
            con::Locate(2, 1);
            con::Print("\xC9\xCD\xCD\xBB");
            con::SetColours(0, 7);
            con::Print("FIELD");
            con::SetColours(7, 0);
            con::Locate(3, 1, 1, 0, 7);
        } else if (word == "bottom" || word == "top") {
            con::Locate(word == "top" ? 1 : 25, 1);
            con::Print(rest);
        } else if (word == "keep") {
            con::Clear();
            con::PrintLine(rest);
            con::KeepOnLeaving(1);
        } else if (word == "sleep") {
            sleep(static_cast<unsigned>(std::atoi(rest.c_str())));
        } else if (word == "beep") {
            con::Beep();
        }
    }
    return 0;
}
