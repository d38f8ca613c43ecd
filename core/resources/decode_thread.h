#pragma once
// The background thread that reads and decodes package bytes for the asynchronous loads, and the wait
// condition through which a routine waits for one request.
//
// Hand-off: the thread stores the decoded bytes in `buffer` and then sets the done flag with release
// ordering; the main thread reads `buffer` only after isDone() (acquire) has returned true. Until then
// the request's fields belong to the thread.
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Common::Util {

class AsyncDecodeRequest : public engine::CustomYieldInstruction, public std::enable_shared_from_this<AsyncDecodeRequest> {
public:
    // A request for a file, or for bytes (copied before decoding, so the caller's bytes stay as they are).
    // Both are handed to DecodeThread::Handle at once. Main thread only.
    static std::shared_ptr<AsyncDecodeRequest> Create(std::string filename);
    static std::shared_ptr<AsyncDecodeRequest> Create(std::vector<uint8_t> bytes);

    // The file to read; none for a request that carries bytes.
    const std::optional<std::string>& filename() const { return m_filename; }
    // The input bytes of a byte request; when done and succeeded, the decoded bytes (left as they were
    // when decoding failed).
    std::vector<uint8_t> buffer;

    bool isDone() const { return m_isDone.load(std::memory_order_acquire); }
    void setIsDone(bool value) { m_isDone.store(value, std::memory_order_release); }
    // Valid once done: whether the bytes were read and decoded.
    bool succeeded() const { return m_succeeded; }
    const std::string& error() const { return m_error; }

    bool keepWaiting() override { return !isDone(); }
    // The wait for a routine: co_yield request->Wait();
    engine::Yield Wait() { return engine::CustomYieldInstruction::Wait(shared_from_this()); }

private:
    friend class DecodeThread;
    AsyncDecodeRequest() = default;
    std::optional<std::string> m_filename;
    std::atomic<bool> m_isDone{false};
    bool m_succeeded = false;
    std::string m_error;
};

// A wait event that stays set until reset.
class ManualResetEvent {
public:
    void Set();
    void Reset();
    void WaitOne();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_set = false;
};

class DecodeThread : public engine::ScriptBehaviour {
public:
    // Queues the request with the single decode thread (creating the host object "[Decode Thread]",
    // kept across scene loads, on first use) and wakes it. Main thread only.
    static void Handle(std::shared_ptr<AsyncDecodeRequest> req);

    // The single instance; null until the first Handle.
    static inline engine::Ref<DecodeThread> _inst;

    // The decode step the thread applies to each copy (ABAssetInfo::DecodeBundle unless replaced; a
    // replacement serves tests that need a failing job).
    using Decoder = std::function<void(std::vector<uint8_t>& bytes)>;
    static void SetDecoder(Decoder decoder);

    ManualResetEvent sendDone;
    std::atomic<bool> isExit{false};

    void Start() override;
    void OnDestroy() override;
    ~DecodeThread() override;

    // Requests waiting in the queue (diagnostics).
    size_t PendingCount();

private:
    void Enqueue(std::shared_ptr<AsyncDecodeRequest> req);
    bool TryDequeue(std::shared_ptr<AsyncDecodeRequest>& req);
    void ThreadMain();
    static void Process(AsyncDecodeRequest& req);
    void StopThread();

    std::mutex m_queueMutex;
    std::deque<std::shared_ptr<AsyncDecodeRequest>> requests;
    std::thread m_thread;
};

} // namespace Common::Util
