// The program built for the notice tests: the same program, with its notice check pointed at
// the server that KIVOLA_E2E_NOTICE_HOST names ("127.0.0.1:port"). The program itself reads
// no environment; only this test build does.

#include "notices/Notice.h"
#include "ui/main/ProgramMain.h"
#include "ui/main/Services.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* host = std::getenv("KIVOLA_E2E_NOTICE_HOST");
    if (host == nullptr || *host == '\0') {
        std::fprintf(stderr,
                     "KIVOLA_E2E_NOTICE_HOST (host:port of the notice server) is not set\n");
        return 2;
    }
    const std::string server = host;
    return kivola::RunProgram(argc, argv, [&server](kivola::Services& services) {
        services.noticeServer = kivola::NoticeServerAt(server);
    });
}
