// The framing of the debug adapter protocol: each message is a header of
// "Content-Length: N" lines ended by an empty line, then N bytes of JSON.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "debugger/dap.h"

namespace debugger {

namespace {

// Cuts one whole message off the front of `pending`; false when it holds
// none yet. A message whose body is not JSON is dropped.
bool takemessage(channel& ch, json& message) {
    for (;;) {
        size_t end = ch.pending.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        long length = -1;
        size_t at = 0;
        while (at < end) {
            size_t eol = ch.pending.find("\r\n", at);
            std::string line = ch.pending.substr(at, eol - at);
            if (line.rfind("Content-Length:", 0) == 0) length = std::strtol(line.c_str() + 15, nullptr, 10);
            at = eol + 2;
        }
        size_t body = end + 4;
        if (length < 0) {
            ch.pending.erase(0, body);
            continue;
        }
        if (ch.pending.size() < body + size_t(length)) return false;
        message = json::parse(ch.pending.begin() + long(body), ch.pending.begin() + long(body) + length, nullptr,
                              false);
        ch.pending.erase(0, body + size_t(length));
        if (!message.is_discarded() && message.is_object()) return true;
    }
}

} // namespace

bool readmessage(channel& ch, json& message, int waitms) {
    for (;;) {
        if (takemessage(ch, message)) return true;
        if (ch.ended) return false;
        pollfd p{ch.in, POLLIN, 0};
        int r = ::poll(&p, 1, waitms);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char buffer[4096];
        ssize_t n = ::read(ch.in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ch.ended = true;
            continue;
        }
        ch.pending.append(buffer, size_t(n));
    }
}

void writemessage(channel& ch, const json& message) {
    std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
    std::string text = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(ch.out, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // the client has gone; its end is seen on reading
        p += n;
        left -= size_t(n);
    }
}

std::string textfield(const json& j, const char* key, const std::string& otherwise) {
    if (!j.is_object()) return otherwise;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : otherwise;
}

long long numberfield(const json& j, const char* key, long long otherwise) {
    if (!j.is_object()) return otherwise;
    auto it = j.find(key);
    if (it == j.end()) return otherwise;
    if (it->is_number_unsigned())
        return it->get<unsigned long long>() <= LLONG_MAX ? it->get<long long>() : otherwise;
    if (it->is_number_integer()) return it->get<long long>();
    // A number with a fraction or an exponent: taken when it fits, else
    // as missing (converting one beyond the range is undefined).
    if (it->is_number_float()) {
        double d = it->get<double>();
        return d >= -0x1p63 && d < 0x1p63 ? (long long)d : otherwise;
    }
    return otherwise;
}

bool flagfield(const json& j, const char* key, bool otherwise) {
    if (!j.is_object()) return otherwise;
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : otherwise;
}

} // namespace debugger
