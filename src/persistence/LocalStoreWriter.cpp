/*
 * Moves file writes onto one background thread through a queue guarded by a mutex. Write stores a
 * name in the line and its content in a map; the thread takes both out, marks the name as under
 * way, writes without the lock and then records any notices. A name stands in the line exactly
 * when it has an entry in the map, and both must change under the same lock. Waiting callers are
 * woken after each write and test their own condition again.
 */
#include "persistence/LocalStoreWriter.h"

#include <utility>

#include "persistence/LocalStoreFiles.h"

namespace game {

std::vector<LocalStoreNotice> WriteLocalStoreFile(const std::filesystem::path& p_folder,
                                                  const std::string& p_fileName,
                                                  std::string_view p_bytes, bool p_backup) {
    std::vector<LocalStoreNotice> notices;
    if (auto error = local_store::WriteAtomically(p_folder / p_fileName, p_bytes)) {
        // No rotation: the backups keep the versions that did reach the disk.
        notices.push_back({true, p_fileName, std::move(*error)});
        return notices;
    }
    if (p_backup) {
        if (auto error = local_store::RotateBackups(p_folder, p_fileName, p_bytes))
            notices.push_back({false, p_fileName, std::move(*error)});
    }
    return notices;
}

LocalStoreWriter::LocalStoreWriter(std::function<void()> p_onNotice)
    : _onNotice(std::move(p_onNotice)), _thread([this] { Run(); }) {}

LocalStoreWriter::~LocalStoreWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void LocalStoreWriter::Write(std::filesystem::path p_folder, std::string p_fileName,
                             std::string p_bytes, bool p_backup) {
    {
        std::lock_guard lock(_mutex);
        // Writing a, b and a again leaves the line as a, b, with a holding the second content. A
        // file already under way has left the map, so a new write of it joins the end of the line.
        auto [it, inserted] = _waiting.try_emplace(p_fileName);
        // A waiting write keeps its place in line and takes the newer content.
        it->second = Job{std::move(p_folder), std::move(p_bytes), p_backup};
        if (inserted)
            _order.push_back(std::move(p_fileName));
    }
    _wake.notify_one();
}

bool LocalStoreWriter::Busy(const std::string& p_fileName) const {
    // Must be called with _mutex held, since it reads state that the writer thread changes.
    return _writing == p_fileName || _waiting.count(p_fileName) != 0;
}

void LocalStoreWriter::WaitFor(const std::string& p_fileName) {
    std::unique_lock lock(_mutex);
    _done.wait(lock, [&] { return !Busy(p_fileName); });
}

void LocalStoreWriter::Flush() {
    std::unique_lock lock(_mutex);
    _done.wait(lock, [&] { return _order.empty() && _writing.empty(); });
}

std::vector<LocalStoreNotice> LocalStoreWriter::TakeNotices() {
    std::lock_guard lock(_mutex);
    return std::exchange(_notices, {});
}

void LocalStoreWriter::SetBeforeWrite(std::function<void(const std::string&)> p_hook) {
    std::lock_guard lock(_mutex);
    _beforeWrite = std::move(p_hook);
}

void LocalStoreWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || !_order.empty(); });
        if (_order.empty())
            return;  // stopping, and nothing is left to write
        std::string name = std::move(_order.front());
        _order.pop_front();
        // Taking the entry out lets a newer write of the same name queue up separately while this
        // one runs.
        auto node = _waiting.extract(name);
        Job job = std::move(node.mapped());
        // Set under the same lock that removed the name from the map, so Busy never sees a gap
        // between waiting and writing.
        _writing = name;
        // Copied so that SetBeforeWrite can replace the hook while this one runs without the lock.
        std::function<void(const std::string&)> beforeWrite = _beforeWrite;
        lock.unlock();

        if (beforeWrite)
            beforeWrite(name);
        std::vector<LocalStoreNotice> notices =
            WriteLocalStoreFile(job.folder, name, job.bytes, job.backup);

        lock.lock();
        // Clearing the name and adding the notices happen under one lock, so a caller returning
        // from WaitFor can already take the notices of that write.
        _writing.clear();
        const bool noticed = !notices.empty();
        for (auto& notice : notices)
            _notices.push_back(std::move(notice));
        _done.notify_all();
        if (noticed && _onNotice) {
            // Released so that the callback can call TakeNotices or Write without deadlocking.
            // Work queued meanwhile is not lost, because the wait above tests its condition before
            // sleeping.
            lock.unlock();
            _onNotice();
            lock.lock();
        }
    }
}

}  // namespace game
