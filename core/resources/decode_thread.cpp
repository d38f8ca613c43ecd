/*
 * Decodes package bytes on one background thread. Create fills a request and passes it to Handle,
 * which queues it and signals the event; ThreadMain wakes, drains the queue and gives the requests
 * to Process. The result travels back in the request itself, published by its done flag. The
 * queue, the event and the decoder have a mutex each, while _inst has none and belongs to the main
 * thread. StopThread ends the loop and fails whatever is still queued.
 */
#include "core/resources/decode_thread.h"

#include "core/resources/ab_asset_info.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Common::Util {
namespace {

std::mutex g_decoderMutex;
// Callers hold g_decoderMutex while they use the returned reference. An empty function means the
// default decoding in Process.
DecodeThread::Decoder& decoder()
{
    static DecodeThread::Decoder d;
    return d;
}

std::vector<uint8_t> readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return bytes;
}

} // namespace

// ---------------- requests ----------------

std::shared_ptr<AsyncDecodeRequest> AsyncDecodeRequest::Create(std::string filename)
{
    auto req = std::shared_ptr<AsyncDecodeRequest>(new AsyncDecodeRequest());
    req->m_filename = std::move(filename);
    // The fields must be complete before Handle, because the thread may take the request as soon
    // as it is queued.
    req->setIsDone(false);
    DecodeThread::Handle(req);
    return req;
}

std::shared_ptr<AsyncDecodeRequest> AsyncDecodeRequest::Create(std::vector<uint8_t> bytes)
{
    auto req = std::shared_ptr<AsyncDecodeRequest>(new AsyncDecodeRequest());
    req->buffer = std::move(bytes);
    req->setIsDone(false);
    DecodeThread::Handle(req);
    return req;
}

// ---------------- event ----------------

void ManualResetEvent::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_cv.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

void ManualResetEvent::WaitOne()
{
    std::unique_lock lock(m_mutex);
    // The predicate covers spurious wake-ups and also a Set that came before the wait, which then
    // returns at once.
    m_cv.wait(lock, [this] { return m_set; });
}

// ---------------- thread ----------------

void DecodeThread::SetDecoder(Decoder d)
{
    std::lock_guard lock(g_decoderMutex);
    decoder() = std::move(d);
}

void DecodeThread::Handle(std::shared_ptr<AsyncDecodeRequest> req)
{
    if (!req) return;
    DecodeThread* inst = _inst.get();
    if (!inst) {
        engine::GameObject* go = engine::GameObject::Create("[Decode Thread]");
        engine::Object::DontDestroyOnLoad(go);
        // The thread itself starts in Start; a request queued before that waits in the deque, and
        // the event stays set for it.
        inst = go->AddComponent<DecodeThread>();
        _inst = engine::Ref<DecodeThread>(inst);
    }
    // Queue first, then signal. The other way round, the thread could wake, find nothing, reset
    // the event and sleep with the request still queued.
    inst->Enqueue(std::move(req));
    inst->sendDone.Set();
}

void DecodeThread::Enqueue(std::shared_ptr<AsyncDecodeRequest> req)
{
    std::lock_guard lock(m_queueMutex);
    requests.push_back(std::move(req));
}

bool DecodeThread::TryDequeue(std::shared_ptr<AsyncDecodeRequest>& req)
{
    std::lock_guard lock(m_queueMutex);
    if (requests.empty()) return false;
    req = std::move(requests.front());
    requests.pop_front();
    return true;
}

size_t DecodeThread::PendingCount()
{
    std::lock_guard lock(m_queueMutex);
    return requests.size();
}

void DecodeThread::Start()
{
    // Assigning to a std::thread that is still joinable would terminate the program, so a repeated
    // Start does nothing.
    if (!m_thread.joinable()) m_thread = std::thread([this] { ThreadMain(); });
}

void DecodeThread::ThreadMain()
{
    try {
        while (!isExit.load()) {
            sendDone.WaitOne();
            // The reset must come before the queue is drained. A request added during the drain
            // sets the event again and causes another round; a reset after the drain could wipe
            // out that signal.
            sendDone.Reset();
            for (;;) {
                // Checked between requests, so stopping waits for the current one at most, not for
                // the whole queue.
                if (isExit.load()) return;
                std::shared_ptr<AsyncDecodeRequest> req;
                if (!TryDequeue(req)) break;
                if (req) Process(*req);
            }
        }
    } catch (const std::exception& e) {
        engine::Debug::LogException(std::string("DecodeThread: ") + e.what());
    } catch (...) {
        engine::Debug::LogException("DecodeThread: unknown failure");
    }
}

void DecodeThread::Process(AsyncDecodeRequest& req)
{
    try {
        // Work is done on a copy, so a decoder that throws halfway leaves req.buffer unchanged.
        std::vector<uint8_t> bytes = req.m_filename ? readWholeFile(*req.m_filename) : req.buffer;
        if (bytes.empty()) throw std::runtime_error("no bytes to decode" + (req.m_filename ? " in " + *req.m_filename : std::string()));
        Decoder custom;
        {
            std::lock_guard lock(g_decoderMutex);
            // Copied under the lock but called outside it, so a long decode does not block
            // SetDecoder.
            custom = decoder();
        }
        if (custom) custom(bytes);
        else ABAssetInfo::DecodeBundle(bytes);
        req.buffer = std::move(bytes);
        req.m_succeeded = true;
    } catch (const std::exception& e) {
        req.m_succeeded = false;
        req.m_error = e.what();
        engine::Debug::LogException(std::string("DecodeThread: ") + e.what());
    } catch (...) {
        req.m_succeeded = false;
        req.m_error = "unknown failure";
        engine::Debug::LogException("DecodeThread: unknown failure while decoding");
    }
    // Runs after success and failure alike and must stay last: once the flag is set, the main
    // thread may read the other fields.
    req.setIsDone(true);
}

void DecodeThread::StopThread()
{
    // The flag is set before the signal. A thread woken earlier could miss it, reset the event and
    // wait again, and the join would never return.
    isExit.store(true);
    sendDone.Set();
    if (m_thread.joinable()) m_thread.join();
    // Requests nobody will take any more end as failures, so no routine waits for them for ever.
    std::shared_ptr<AsyncDecodeRequest> req;
    // After the join, no worker competes for these requests. A second call finds no thread to join
    // and an empty queue, so OnDestroy and the destructor can both call this.
    while (TryDequeue(req)) {
        if (!req) continue;
        req->m_succeeded = false;
        req->m_error = "the decode thread has stopped";
        req->setIsDone(true);
    }
}

void DecodeThread::OnDestroy()
{
    StopThread();
    // Cleared only if it still refers to this object; the next Handle then creates a new host.
    if (_inst.get() == this) _inst.reset();
}

// The thread uses the members, so it has to be joined before they are destroyed, even if OnDestroy
// never ran.
DecodeThread::~DecodeThread() { StopThread(); }

} // namespace Common::Util
