// Fuzz target: any bytes as a BASIC source file (or, built with
// WTW_FUZZ_INCLUDE, as an include file of a small fixed program), compiled
// completely: preprocessor, statement compilers, link pass and image
// writer. An executable the compiler makes must load (its image is read
// and checked as the run time checks it) and it is then run headless for a
// bounded number of statements, with the input as its keys, where it must
// never meet an opcode outside the table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/image.h"
#include "common/walk.h"
#include "compiler/core/compiler.h"
#include "fuzz/harness.h"

namespace {

#ifdef WTW_FUZZ_INCLUDE
// The including program opens a FOR loop and a block IF around the
// include, so the included text is compiled in the middle of both.
constexpr const char* mainsource = "A = 1\n"
                                   "FOR I = 1 TO 2\n"
                                   "IF A = 1 THEN\n"
                                   "REM $INCLUDE: 'inc.bas'\n"
                                   "END IF\n"
                                   "NEXT I\n"
                                   "PRINT \"A =\"; A\n";
#endif

// Statements a compiled program may run: 2,048, as the host polls every
// 256. A source of at most 4,096 bytes holds about that many, so a program
// without loops runs to its end, and fuzz_image explores longer runs. A
// program that loops costs a tenth of what the full budget costs (one that
// CHAINs to itself loads its image again every few statements).
constexpr int runbudget = 2000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::absolutepaths(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::inworkfolder here;
    const std::string& dir = fuzz::workfolder();
    const std::string exe = dir + "/prog.EXE";
    static fuzz::scratchfile source(dir + "/prog.bas");
#ifdef WTW_FUZZ_INCLUDE
    static fuzz::scratchfile include(dir + "/inc.bas");
    source.write(reinterpret_cast<const uint8_t*>(mainsource), std::char_traits<char>::length(mainsource));
    include.write(data, size);
#else
    source.write(data, size);
#endif

    compiler::compilestate cs;
    cs.sourcefile = source.path;
    cs.ofile = exe;
    int fatal = compiler::main(cs);
    if (fatal != 0 || !cs.output.executablemade) return 0;

    // What the compiler writes, the run time must accept.
    std::vector<uint8_t> file = fuzz::readwhole(exe);
    common::programimage img;
    if (file.size() < common::stubsize ||
        common::readimage(file.data() + common::stubsize, file.size() - common::stubsize, img) != 0 ||
        common::validateimage(img) != 0 || file.size() != compiler::executablesize(img)) {
        std::fprintf(stderr, "the compiler made an executable the run time refuses\n");
        std::abort();
    }
    // Every jump of a compiled program lands on a statement, so it never
    // meets an opcode outside the table (999).
    // The source text itself serves as the keys INPUT and INKEY$ read.
    int rc = fuzz::runexecutable(exe, data, size, runbudget);
    if (rc == 999) {
        std::fprintf(stderr, "a compiled program reached an unknown opcode\n");
        std::abort();
    }
    return 0;
}
