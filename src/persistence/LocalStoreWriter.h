#pragma once
// The local store's writes on a thread of their own, so that saving never stalls a frame. The
// main thread hands over the bytes and goes on; the writer writes files in the order they were
// first handed over. A later write of a file still waiting replaces the waiting one, so a file
// saved every frame is written as often as the disk allows, always with its latest content.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace game {

// What one write of the store had to say. Failed: the file keeps its old content (the message
// starts with "Write IOException: "). Otherwise: the file was written but its backup not kept.
struct LocalStoreNotice {
    bool failed = false;
    std::string fileName;
    std::string message;
};

// One save: the file, then its backups when asked. Used by the writer thread and by the store's
// synchronous mode alike; returns what went wrong, if anything.
std::vector<LocalStoreNotice> WriteLocalStoreFile(const std::filesystem::path& p_folder,
                                                  const std::string& p_fileName,
                                                  std::string_view p_bytes, bool p_backup);

class LocalStoreWriter {
public:
    // p_onNotice runs on the writer thread each time a notice is recorded (the store posts a
    // report to the main thread from there). Throws std::system_error when no thread can start.
    explicit LocalStoreWriter(std::function<void()> p_onNotice);
    // Writes everything still waiting, then stops.
    ~LocalStoreWriter();
    LocalStoreWriter(const LocalStoreWriter&) = delete;
    LocalStoreWriter& operator=(const LocalStoreWriter&) = delete;

    void Write(std::filesystem::path p_folder, std::string p_fileName, std::string p_bytes,
               bool p_backup);
    // Returns once no write of p_fileName is waiting or under way.
    void WaitFor(const std::string& p_fileName);
    // Returns once every write handed over so far is done.
    void Flush();
    // The notices recorded since the last call, oldest first.
    std::vector<LocalStoreNotice> TakeNotices();

    // Runs on the writer thread just before each write (tests hold writes back with it).
    void SetBeforeWrite(std::function<void(const std::string&)> p_hook);

private:
    struct Job {
        std::filesystem::path folder;
        std::string bytes;
        bool backup = false;
    };

    void Run();
    bool Busy(const std::string& p_fileName) const;

    std::function<void()> _onNotice;
    std::function<void(const std::string&)> _beforeWrite;
    mutable std::mutex _mutex;
    std::condition_variable _wake;                  // work arrived, or stop
    std::condition_variable _done;                  // a write finished
    std::deque<std::string> _order;                 // names waiting, in the order first handed over
    std::unordered_map<std::string, Job> _waiting;  // the latest content of each waiting name
    std::string _writing;                           // the name under way, or empty
    std::vector<LocalStoreNotice> _notices;
    bool _stop = false;
    std::thread _thread;  // last: starts once everything above exists
};

}  // namespace game
