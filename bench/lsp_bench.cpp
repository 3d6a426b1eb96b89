// The language server: the problems sent after a keystroke in a typical and in the largest unit, and a
// completion, each from the moment the client's message is in hand until the answer is written.
#include "bench_inputs.h"
#include "core/catalog.h"
#include "lsp/language_server.h"
#include "pass_times.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using nlohmann::json;

constexpr const char* kUri = "file:///nirb-bench/units/unit.fbi";

// A server with the shipped catalog and one open unit, writing into memory.
class ServerWithUnit {
public:
    explicit ServerWithUnit(const QByteArray& unit) : m_server(nirb::bench::shippedCatalog(), m_out, m_log) {
        send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}});
        send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
        send({{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params",
               {{"textDocument",
                 {{"uri", kUri}, {"languageId", "fbi"}, {"version", 1}, {"text", unit.toStdString()}}}}}});
    }
    void send(const json& message) { sendBody(message.dump()); }
    void sendBody(const std::string& body) {
        m_out.str({});
        m_server.handle({nirb::lsp::IncomingMessage::Status::Message, body, {}});
    }
    std::size_t written() const { return m_out.str().size(); }

private:
    std::ostringstream m_out, m_log;
    nirb::lsp::LanguageServer m_server;
};

// A character typed at the end of row's value, or taken back.
std::string keystroke(int row, int version, bool type) {
    const int line = row + 2;
    const json range = {{"start", {{"line", line}, {"character", 1}}},
                        {"end", {{"line", line}, {"character", 1}}}};
    const json removal = {{"start", {{"line", line}, {"character", 1}}},
                          {"end", {{"line", line}, {"character", 2}}}};
    return json{
        {"jsonrpc", "2.0"},
        {"method", "textDocument/didChange"},
        {"params",
         {{"textDocument", {{"uri", kUri}, {"version", version}}},
          {"contentChanges", json::array({{{"range", type ? range : removal}, {"text", type ? "x" : ""}}})}}}}
        .dump();
}

void keystrokes(benchmark::State& state, int rows, int row) {
    ServerWithUnit server(nirb::bench::makeUnitFile(rows, 10));
    nirb::bench::PassTimes times(state);
    int version = 1;
    for (auto _ : state) {
        ++version;
        const std::string body = keystroke(row, version, version % 2 == 0);
        times.time([&] { server.sendBody(body); });
        benchmark::DoNotOptimize(server.written());
    }
}

void BM_LspKeystrokeTypicalUnit(benchmark::State& state) {
    keystrokes(state, 128, 60);
}
BENCHMARK(BM_LspKeystrokeTypicalUnit)->Unit(benchmark::kMillisecond)->Iterations(201);

void BM_LspKeystrokeLargestUnit(benchmark::State& state) {
    keystrokes(state, 32766, 16000);
}
BENCHMARK(BM_LspKeystrokeLargestUnit)->Unit(benchmark::kMillisecond)->Iterations(41);

void BM_LspCompletion(benchmark::State& state) {
    ServerWithUnit server(nirb::bench::makeUnitFile(128, 10));
    nirb::bench::PassTimes times(state);
    int id = 10;
    for (auto _ : state) {
        // A field name begun at the start of a row: the whole catalog is looked through.
        const std::string body =
            json{{"jsonrpc", "2.0"},
                 {"id", ++id},
                 {"method", "textDocument/completion"},
                 {"params",
                  {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 62}, {"character", 2}}}}}}
                .dump();
        times.time([&] { server.sendBody(body); });
        benchmark::DoNotOptimize(server.written());
    }
}
BENCHMARK(BM_LspCompletion)->Unit(benchmark::kMillisecond)->Iterations(201);

} // namespace
