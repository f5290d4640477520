/*
 * Runs the language server over a pair of streams on two threads. A reader thread parses framed
 * messages into a deque guarded by a mutex and signals a condition variable. The calling thread
 * waits for a frame or for the server's next due time. On each pass it either handles one frame or
 * publishes whatever has fallen due.
 */
#include "lsp/server_loop.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "lsp/language_server.h"
#include "lsp/message_framing.h"

namespace kora::lsp {

int ServeStreams(std::istream& in, std::ostream& out) {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Frame> frames;
    bool input_ended = false;

    std::thread reader([&] {
        MessageReader messages(in);
        while (true) {
            // An end frame only sets a flag rather than being queued. The main loop takes queued
            // frames first, so every frame read before the end is handled before it stops.
            Frame frame = messages.Next();
            const bool end = frame.What == Frame::Kind::kEnd;
            {
                std::lock_guard lock(mutex);
                if (end)
                    input_ended = true;
                else
                    frames.push_back(std::move(frame));
            }
            arrived.notify_one();
            if (end) return;
        }
    });

    LanguageServer server([&](const nlohmann::json& message) {
        out << FramedMessage(
            message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        out.flush();
    });
    while (!server.ExitRequested()) {
        std::unique_lock lock(mutex);
        const auto due = server.NextDue();
        const auto ready = [&] { return !frames.empty() || input_ended; };
        if (due)
            arrived.wait_until(lock, *due, ready);
        else
            arrived.wait(lock, ready);
        if (!frames.empty()) {
            Frame frame = std::move(frames.front());
            frames.pop_front();
            // The lock is released before handling, so the reader can keep queuing while a message
            // is processed.
            lock.unlock();
            if (frame.What == Frame::Kind::kMessage)
                server.HandleBody(frame.Body, LanguageServer::Clock::now());
            else
                server.ReportMalformedFrame(frame.Problem);
            continue;
        }
        if (input_ended) break;
        lock.unlock();
        server.PublishDue(LanguageServer::Clock::now());
    }
    // The reader may be blocked on input the editor never closes; the
    // process ends with it.
    if (input_ended)
        reader.join();
    else
        reader.detach();
    return server.ExitCode();
}

}  // namespace kora::lsp
