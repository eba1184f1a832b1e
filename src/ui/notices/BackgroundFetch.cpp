#include "ui/notices/BackgroundFetch.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace kivola {

struct BackgroundFetches::Shared {
    std::mutex lock;
    QObject* receiver = nullptr; // null once the owner is gone
    std::atomic<bool> cancel{false};
};

BackgroundFetches::BackgroundFetches(QObject* receiver) : m_shared(std::make_shared<Shared>()) {
    m_shared->receiver = receiver;
}

BackgroundFetches::~BackgroundFetches() {
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->receiver = nullptr;
    m_shared->cancel = true;
}

// The lock keeps the receiver alive while the call is queued.
void BackgroundFetches::Deliver(const std::shared_ptr<Shared>& shared,
                                std::function<void(const Download&)> done, Download result) {
    std::lock_guard<std::mutex> guard(shared->lock);
    if (shared->receiver == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(
        shared->receiver, [done = std::move(done), result = std::move(result)] { done(result); },
        Qt::QueuedConnection);
}

void BackgroundFetches::Start(const std::string& url, std::function<void(const Download&)> done,
                              std::function<void(const Download&)> prepare) {
    std::shared_ptr<Shared> shared = m_shared;
    try {
        // Detached: a download cancelled with its owner winds down on its own.
        std::thread([shared, url, done, prepare]() mutable {
            Download result = DownloadUrl(url, 0, &shared->cancel);
            if (prepare && !shared->cancel) {
                prepare(result);
            }
            Deliver(shared, std::move(done), std::move(result));
        }).detach();
    } catch (const std::system_error&) {
        Deliver(shared, std::move(done), Download{}); // no thread: as a failed download
    }
}

} // namespace kivola
