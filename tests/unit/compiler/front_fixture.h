// Helpers for the front-end tests: a compile state with its tables, and
// source files written to a scratch folder of their own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "compiler/core/compiler.h"

namespace fronttest {

// A fresh compile state whose tables are allocated and empty, with ERR declared.
inline void ready(compiler::compilestate& cs) {
    EXPECT_EQ(compiler::setmemory(cs), 0);
    compiler::setupcommon(cs);
    compiler::putname2(cs, "ERR", 3);
}

// A scratch folder, removed with everything in it at the end of the test.
struct scratch {
    std::string dir;
    scratch() {
        const char* t = getenv("TMPDIR");
        std::string tmpl = std::string(t && *t ? t : "/tmp") + "/wtwfront.XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        dir = mkdtemp(buf.data()) ? buf.data() : "";
    }
    ~scratch() {
        if (!dir.empty()) (void)!system(("rm -rf '" + dir + "'").c_str());
    }
    std::string write(const std::string& name, const std::string& text) const {
        std::string path = dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        return path;
    }
    std::string read(const std::string& name) const {
        std::string out;
        FILE* f = fopen((dir + "/" + name).c_str(), "rb");
        if (!f) return out;
        for (int c; (c = getc(f)) != EOF;)
            out += char(c);
        fclose(f);
        return out;
    }
};

// Runs one statement through the preprocessor as a line of its own.
inline std::string prep(compiler::compilestate& cs, const std::string& line) {
    cs.source.inputline = line + "\n";
    cs.source.inputposition = 0;
    compiler::preprocess(cs);
    return cs.source.statement;
}

// The bytes written to the bytecode so far.
inline std::vector<uint8_t> code(const compiler::compilestate& cs) {
    return std::vector<uint8_t>(cs.output.runtime.begin(), cs.output.runtime.begin() + cs.output.runpoint);
}

} // namespace fronttest
