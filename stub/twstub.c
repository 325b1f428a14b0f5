/* twstub: the launcher at the front of every compiled program.
 *
 * A compiled program is this launcher, padded to 19,995 bytes, followed by
 * the program image. Run, it finds the full path of its own file and
 * replaces itself with the run time, "wtwlib11 PATH", which reads the image
 * behind the launcher. Because the run time takes over this process, the
 * program's exit code is the shell's exit code.
 *
 * The run time is looked for in this order:
 *   1. the WTWLIB11 setting, when it is set and not empty: that program
 *      only (a path, or a bare name looked for on PATH);
 *   2. wtwlib11 in the program's own folder, so a program can be handed on
 *      together with its run time;
 *   3. wtwlib11 on PATH;
 *   4. wtwlib11 in the folder the system was installed to.
 * When none can be started, a message naming what was looked for goes to
 * stderr and the exit code is 127 (not found) or 126 (found, not startable).
 */
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef WTW_BINDIR
#define WTW_BINDIR "/usr/local/bin"
#endif

#define RUNTIME_NAME "wtwlib11"

/* Finds the full path of the running file: the kernel's link first, then the
 * name the program was started by. Returns 0 on success. */
static int ownpath(const char* argv0, char* out, size_t size) {
    ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n > 0 && (size_t)n < size - 1) {
        out[n] = 0;
        return 0;
    }
    if (argv0 && strchr(argv0, '/')) {
        char resolved[PATH_MAX];
        if (realpath(argv0, resolved) && strlen(resolved) < size) {
            strcpy(out, resolved);
            return 0;
        }
    }
    return -1;
}

static void report(const char* program, const char* what, int err, const char* hint) {
    fprintf(stderr, "%s: cannot start the run time: %s: %s%s\n", program, what, strerror(err), hint);
}

int main(int argc, char** argv) {
    (void)argc;
    const char* program = argv[0] && argv[0][0] ? argv[0] : "twstub";
    char path[PATH_MAX + 1];
    if (ownpath(argv[0], path, sizeof path) != 0) {
        fprintf(stderr, "%s: cannot find the full path of this program\n", program);
        return 127;
    }
    char* args[] = {RUNTIME_NAME, path, NULL};

    const char* chosen = getenv("WTWLIB11");
    if (chosen && chosen[0]) {
        execvp(chosen, args);
        int err = errno;
        char what[PATH_MAX + 64];
        snprintf(what, sizeof what, "WTWLIB11 names \"%s\"", chosen);
        report(program, what, err, "");
        return err == ENOENT || err == ENOTDIR ? 127 : 126;
    }

    char beside[PATH_MAX + 16];
    const char* slash = strrchr(path, '/');
    int folder = slash ? (int)(slash - path) : 0;
    snprintf(beside, sizeof beside, "%.*s/" RUNTIME_NAME, folder, path);
    if (access(beside, X_OK) == 0) execv(beside, args);

    execvp(RUNTIME_NAME, args);
    int err = errno;
    execv(WTW_BINDIR "/" RUNTIME_NAME, args);
    if (err == ENOENT || err == ENOTDIR) err = errno;
    report(program, RUNTIME_NAME " was looked for beside the program, on PATH and in " WTW_BINDIR, err,
           "; set WTWLIB11 to the path of the run time");
    return err == ENOENT || err == ENOTDIR ? 127 : 126;
}
