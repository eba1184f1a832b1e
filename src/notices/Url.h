#pragma once
// URLs as the HTTP routine reads them: the host, port and path of a URL whose "http://"
// prefix is optional, and where the Location of a redirect leads.

#include <string>

namespace kivola {

// The port of a URL that names none.
inline constexpr int kDefaultHttpPort = 80;

// Where a redirect from the URL from with the Location header location leads: an absolute
// plain-http URL, or empty when it leads elsewhere (another scheme) or nowhere. A relative
// location is resolved against from as browsers do, and "." and ".." segments leave the
// path (never the query); the fragment is dropped.
std::string RedirectTarget(const std::string& from, const std::string& location);

// URL helpers.
std::string UrlHost(const std::string& url);
std::string UrlPath(const std::string& url);
int UrlPort(const std::string& url);

// The host and port of a URL the routine accepts (no port, or port 0, is the default one);
// false for a URL it refuses.
bool UrlEndpoint(const std::string& url, std::string& host, int& port);

} // namespace kivola
