#pragma once
// Downloads on threads of their own, each result handed back on the thread of a receiver
// object through its event queue. Once the owner is gone, running downloads are cancelled
// and nothing more is delivered.

#include "notices/Http.h"

#include <functional>
#include <memory>
#include <string>

class QObject;

namespace kivola {

class BackgroundFetches {
public:
    // receiver: the object on whose thread results are delivered; it must outlive this.
    explicit BackgroundFetches(QObject* receiver);
    ~BackgroundFetches();
    BackgroundFetches(const BackgroundFetches&) = delete;
    BackgroundFetches& operator=(const BackgroundFetches&) = delete;

    // Starts a download of url (DownloadUrl: GET, the size bounds, the 90 s limit); done
    // gets its result later, from the receiver's event loop. prepare, when given, runs first
    // on the download's own thread with the same result (for work that must not hold up the
    // receiver's thread, such as decoding); what it leaves for done is seen there.
    void Start(const std::string& url, std::function<void(const Download&)> done,
               std::function<void(const Download&)> prepare = {});

private:
    struct Shared;
    // Hands the result to the receiver's thread, unless the owner has gone meanwhile.
    static void Deliver(const std::shared_ptr<Shared>& shared,
                        std::function<void(const Download&)> done, Download result);

    std::shared_ptr<Shared> m_shared;
};

} // namespace kivola
