// The program built for the family tests: the same program, with the child's active time
// today read from the file KIVOLA_E2E_ACTIVE_MINUTES names (a number of minutes the test
// writes when it wants the day to have passed) instead of the record, and looked at twice a
// second instead of every 30 seconds. The program itself reads no environment; only this
// test build does.

#include "ui/main/ProgramMain.h"
#include "ui/main/Services.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const char* file = std::getenv("KIVOLA_E2E_ACTIVE_MINUTES");
    if (file == nullptr || *file == '\0') {
        std::fprintf(stderr, "KIVOLA_E2E_ACTIVE_MINUTES (a file of minutes) is not set\n");
        return 2;
    }
    const std::string path = file;
    return kivola::RunProgram(argc, argv, [&path](kivola::Services& services) {
        services.activeMinutesToday = [path] {
            std::ifstream in(path);
            double minutes = 0;
            in >> minutes;
            return minutes;
        };
        services.restCheckMs = 500;
    });
}
