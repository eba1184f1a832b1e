// FetchUrl of a 1 KB body from a server on loopback.

#include "../tests/support/LoopbackServer.h"
#include "notices/Http.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Each iteration makes a full request to the same server. A reply of any other length skips the
// benchmark rather than timing a failed fetch.
void BM_FetchUrl1KiBLoopback(benchmark::State& state) {
    using kivola::test::LoopbackServer;
    const std::string body(1024, 'n');
    // The handler sends every request the same 200 reply with the 1024-byte body. It captures body
    // by reference, which works because body is declared before server and so outlives it.
    LoopbackServer server([&](LoopbackServer& s, int fd, const std::string&) {
        s.Send(fd, LoopbackServer::Response(200, "OK", body));
    });
    const std::string url = server.Url("/tz.txt");
    for (auto _ : state) {
        const std::string result = kivola::FetchUrl(url);
        // Only the length is compared. A 1024-byte result counts as success.
        if (result.size() != body.size()) {
            state.SkipWithError("unexpected response");
            break;
        }
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_FetchUrl1KiBLoopback)->Unit(benchmark::kMicrosecond);

} // namespace
