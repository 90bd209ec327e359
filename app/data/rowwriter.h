#pragma once

#include <QVariant>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class RowStore;

// Stores rows into a RowStore on a thread of its own while the caller fetches the next ones
// from the database: the fetch (the engine and Qt's driver) and the storing each take a core,
// so a large table is held in about the time its plain read takes. The store must not be
// touched by anyone else until finish() returns.
class RowWriter
{
public:
    RowWriter(RowStore &store, int fields);
    ~RowWriter();  // finishes
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    // Rows of values, field after field, one row after another.
    void add(std::vector<QVariant> values);
    // Waits until every row added is stored, in the order added.
    void finish();

private:
    void run();

    RowStore &m_store;
    const int m_fields;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::vector<QVariant>> m_queue;
    bool m_done = false;
    std::thread m_thread;
};
