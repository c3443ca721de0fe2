// The second start of the hand-over tests: hands its arguments (after the rendezvous folder) to
// the instance that listens there, from its own working folder, and ends as the program would.
// Exit code 0 after a hand-over, 3 when it would start normally.

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "app/CommandLineHandOver.h"
#include "orvik/TextConvert.h"
#include "platform/shell/SingleInstance.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::vector<std::u16string> arguments;
    for (int i = 2; i < argc; ++i) arguments.push_back(Orvik::fromUtf8(argv[i]));
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return 2;
    plat::SingleInstance instance(Orvik::fromUtf8(argv[1]));
    const auto exitCode = vuna::CommandLineHandOver::HandOver(instance, arguments, Orvik::fromUtf8(cwd));
    return exitCode ? *exitCode : 3;
}
