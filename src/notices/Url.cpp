#include "notices/Url.h"

#include "notices/HttpText.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kivola {

using namespace httptext;

namespace {

constexpr std::string_view kPrefix = "http://";

bool HasSchemePrefix(const std::string& url) {
    return url.size() >= kPrefix.size() && ToLower(url.substr(0, kPrefix.size())) == kPrefix;
}

// The text between the scheme prefix (if any) and the first "/": host and optional port.
std::string HostPart(const std::string& url) {
    const std::size_t start = HasSchemePrefix(url) ? kPrefix.size() : 0;
    const std::size_t slash = url.find('/', start);
    return slash == std::string::npos ? url.substr(start) : url.substr(start, slash - start);
}

bool IsValidHost(const std::string& host) {
    if (host.empty()) {
        return false;
    }
    for (char c : host) {
        // Only lower-case letters pass, which holds because UrlHost lowercases the host first; an
        // empty host is refused above.
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool StartsWithScheme(std::string_view text) {
    // A scheme is a letter, then letters, digits, "+", "-" or ".", up to a colon: "mailto:x" is
    // one, while "a/b:c" and "foo" (no colon) are not.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ':') {
            return true;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return false;
}

// The path with its "." and ".." segments resolved, as RFC 3986 (5.2.4) removes them:
// "/a/b/../c/./d" gives "/a/c/d"; a ".." above the root is dropped.
std::string RemoveDotSegments(std::string_view in) {
    std::string out;
    const auto startsWith = [&in](std::string_view prefix) {
        return in.substr(0, prefix.size()) == prefix;
    };
    const auto dropLastSegment = [&out] {
        const std::size_t slash = out.rfind('/');
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    while (!in.empty()) {
        // Leading "../" and "./" of a relative path are dropped with nothing written.
        if (startsWith("../")) {
            in.remove_prefix(3);
        } else if (startsWith("./") || startsWith("/./")) {
            in.remove_prefix(2);
        } else if (in == "/.") {
            in = "/";
        } else if (startsWith("/../")) {
            // Three bytes go and the remaining "/" starts the next segment: with out "/a/b" and in
            // "/../c", in becomes "/c" and out becomes "/a".
            in.remove_prefix(3);
            dropLastSegment();
        } else if (in == "/..") {
            in = "/";
            dropLastSegment();
        } else if (in == "." || in == "..") {
            in = {};
        } else {
            // Copies one segment with its leading slash: in "/c/d" copies "/c"; with no later
            // slash, min takes the rest.
            const std::size_t next = std::min(in.find('/', 1), in.size());
            out.append(in.substr(0, next));
            in.remove_prefix(next);
        }
    }
    return out;
}

// A path with an optional query: the path without dot segments, the query as it came.
std::string WithoutDotSegments(const std::string& pathAndQuery) {
    // "/a/../b?x=/../" gives "/b?x=/../": only the part before the first "?" is resolved.
    const std::size_t query = std::min(pathAndQuery.find('?'), pathAndQuery.size());
    return RemoveDotSegments(std::string_view(pathAndQuery).substr(0, query)) +
           pathAndQuery.substr(query);
}

} // namespace

bool UrlEndpoint(const std::string& url, std::string& host, int& port) {
    host = UrlHost(url);
    port = UrlPort(url);
    // UrlPort gives 0 when the port has no digits ("host:" or "host:x"); that is taken as the
    // default port, while a negative or over-large port fails the range check.
    if (port == 0) {
        port = kDefaultHttpPort; // as the service's default port
    }
    return !HasControlBytes(url) && IsValidHost(host) && port >= 1 && port <= 65535;
}

std::string RedirectTarget(const std::string& from, const std::string& location) {
    // With no "#", find gives npos and the whole location is kept.
    std::string loc = location.substr(0, location.find('#')); // fragments are never sent
    if (loc.empty() || HasControlBytes(loc)) {
        return {};
    }
    if (loc.rfind("//", 0) == 0) {
        loc = "http:" + loc;
    }
    if (StartsWithScheme(loc)) {
        if (!HasSchemePrefix(loc)) {
            return {}; // plain http only
        }
        const std::size_t path = loc.find_first_of("/?", kPrefix.size());
        if (path == std::string::npos || loc[path] == '?') {
            return loc;
        }
        return loc.substr(0, path) + WithoutDotSegments(loc.substr(path));
    }
    std::string host;
    int port = 0;
    // A relative location needs an accepted source URL to supply its host and port.
    if (!UrlEndpoint(from, host, port)) {
        return {};
    }
    const std::string origin =
        "http://" + host + (port == kDefaultHttpPort ? "" : ":" + std::to_string(port));
    if (loc.front() == '/') {
        return origin + WithoutDotSegments(loc);
    }
    // UrlPath keeps the query and fragment, which are cut here before the path is used as a base.
    std::string base = UrlPath(from);
    base = base.substr(0, base.find('#'));
    base = base.substr(0, base.find('?'));
    if (loc.front() == '?') {
        return origin + base + loc; // the same path with another query
    }
    // Beside the last segment of the path it came from.
    base.resize(base.rfind('/') + 1);
    return origin + WithoutDotSegments(base + loc);
}

std::string UrlHost(const std::string& url) {
    std::string part = HostPart(url);
    const std::size_t colon = part.find(':');
    if (colon != std::string::npos) {
        part.resize(colon);
    }
    return ToLower(part);
}

int UrlPort(const std::string& url) {
    const std::string part = HostPart(url);
    const std::size_t colon = part.find(':');
    // The port is the leading digits after the first colon: "h:8080x" gives 8080; no colon gives
    // 80.
    return colon == std::string::npos ? kDefaultHttpPort
                                      : LeadingNumber(std::string_view(part).substr(colon + 1));
}

std::string UrlPath(const std::string& url) {
    // The host is looked for after the scheme prefix: a host such as "tp" would otherwise
    // be found inside "http://".
    const std::size_t start = HasSchemePrefix(url) ? kPrefix.size() : 0;
    std::size_t at = FindNoCase(url, UrlHost(url), start);
    if (at == std::string::npos) {
        at = start;
    }
    const std::size_t slash = url.find('/', at);
    return slash == std::string::npos ? "/" : url.substr(slash);
}

} // namespace kivola
