// Program entry.
#include "ui/main/ProgramMain.h"

// RunProgram's return value becomes the process exit status.
int main(int argc, char** argv) {
    return kivola::RunProgram(argc, argv);
}
