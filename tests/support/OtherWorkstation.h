/*
 * Runs a callback in a transaction on a second connection and thread; the constructor returns once
 * the callback has run but before the commit, which the destructor waits for.
 */
#pragma once

#include "Db.h"
#include "TestDatabase.h"

#include <QSemaphore>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Another workstation's transaction: it does its work, stays open a moment while this
// workstation goes ahead, then commits.
class OtherWorkstation
{
public:
    OtherWorkstation(const TestDatabase &t, std::function<void(Tx &)> work) : m_db(t.connect())
    {
        m_thread = std::thread([this, work] {
            try {
                m_db->transaction([&](Tx &tx) {
                    work(tx);
                    m_started.release();
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                });
            } catch (...) {
                // Wakes the constructor when the work throws, which would otherwise block in
                // acquire() forever.
                m_started.release();
            }
        });
        m_started.acquire();
    }
    // The thread uses m_db and m_started, so it must end before they are destroyed.
    ~OtherWorkstation() { m_thread.join(); }
    OtherWorkstation(const OtherWorkstation &) = delete;
    OtherWorkstation &operator=(const OtherWorkstation &) = delete;

private:
    std::unique_ptr<Db> m_db;
    QSemaphore m_started;
    std::thread m_thread;
};
