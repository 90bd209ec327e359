/*
 * Moves row storing onto one worker thread: add() queues a batch under the mutex and wakes the
 * worker, which pops batches in order and writes and appends one row per m_fields values; finish()
 * sets m_done, wakes the worker and joins it, and the worker exits only once the queue is empty.
 */
#include "rowwriter.h"

#include "rowstore.h"

// m_thread is declared last, so every member run() uses exists before it starts.
RowWriter::RowWriter(RowStore &store, int fields)
    : m_store(store), m_fields(fields), m_thread([this] { run(); })
{
}

RowWriter::~RowWriter()
{
    finish();
}

void RowWriter::add(std::vector<QVariant> values)
{
    if (values.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(values));
    }
    m_ready.notify_one();
}

void RowWriter::finish()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_ready.notify_one();
    m_thread.join();
}

void RowWriter::run()
{
    for (;;) {
        std::vector<QVariant> values;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_done || !m_queue.empty(); });
            if (m_queue.empty())
                return;  // done, and everything stored
            values = std::move(m_queue.front());
            m_queue.pop_front();
        }
        for (size_t row = 0; row + size_t(m_fields) <= values.size(); row += size_t(m_fields)) {
            m_store.appendRow(m_store.write([&](int field) { return values[row + size_t(field)]; }));
        }
    }
}
