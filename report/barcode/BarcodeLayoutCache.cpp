/*
 * Keeps the latest code layouts in a deque ordered oldest to newest, each held in a Job with its
 * request, a promise and the shared future read from it. Both prefetch and layout go through
 * jobFor, which clamps the settings, then under the mutex finds or adds the job and moves it to
 * the back. prefetch queues only new jobs on the pool. layout lays the job out on the calling
 * thread unless a worker has claimed it, then waits on its future.
 */
#include "report/barcode/BarcodeLayoutCache.h"

#include <QHash>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <future>

namespace tovren::barcode {

namespace {

// The settings are already clamped here, so two requests whose raw values clamp to the same
// options share one job.
size_t hashOf(const QString &content, const BarcodeSettings &settings, const QSizeF &boxMm)
{
    return qHashMulti(0, content, int(settings.symbology), int(settings.errorLevel),
                      settings.showText, int(settings.sizeMode), settings.moduleMicrons,
                      boxMm.width(), boxMm.height());
}

} // namespace

struct BarcodeLayoutCache::Job
{
    Job(const QString &text, const BarcodeSettings &codeSettings, const QSizeF &box, size_t keyHash)
        : content(text)
        , settings(codeSettings)
        , boxMm(box)
        , hash(keyHash)
        , result(promise.get_future().share())
    {}

    // The hash is compared first to turn most other jobs away cheaply; the full comparison follows
    // because different requests can share a hash.
    bool matches(size_t otherHash, const QString &text, const BarcodeSettings &codeSettings,
                 const QSizeF &box) const
    {
        return hash == otherHash && boxMm == box && settings == codeSettings && content == text;
    }

    /// Lays the code out unless another thread has taken the job up.
    void runOnce()
    {
        // test_and_set returns false only for the first caller, so each job is laid out at most
        // once, by whichever thread comes first.
        if (claimed.test_and_set())
            return;
        try {
            promise.set_value(std::make_shared<const BarcodeLayout>(
                layOutBarcode(content, settings, boxMm, true)));
        } catch (...) {
            // The exception is stored in the future, so every waiter's get() rethrows it.
            promise.set_exception(std::current_exception());
        }
    }

    const QString content;
    const BarcodeSettings settings;
    const QSizeF boxMm;
    const size_t hash;
    std::atomic_flag claimed;
    // The promise must stay declared above result: members are built in declaration order, and
    // result's initializer reads the future from the promise.
    std::promise<std::shared_ptr<const BarcodeLayout>> promise;
    const std::shared_future<std::shared_ptr<const BarcodeLayout>> result;
};

BarcodeLayoutCache::BarcodeLayoutCache()
    : m_pool(std::make_unique<QThreadPool>())
{
    // The thread that draws is busy writing the pages the workers encode ahead of.
    m_pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

BarcodeLayoutCache::~BarcodeLayoutCache()
{
    // clear() drops queued tasks that have not started, and waitForDone() waits for the running
    // ones before the pool is destroyed.
    m_pool->clear();
    m_pool->waitForDone();
}

std::shared_ptr<BarcodeLayoutCache::Job> BarcodeLayoutCache::jobFor(const QString &content,
                                                                    const BarcodeSettings &given,
                                                                    const QSizeF &boxMm,
                                                                    bool &added)
{
    BarcodeSettings settings = given;
    settings.clamp();
    const size_t hash = hashOf(content, settings, boxMm);
    const std::lock_guard lock(m_mutex);
    // The search runs from the newest job, where a repeated request is most likely to be.
    const auto found = std::find_if(m_jobs.rbegin(), m_jobs.rend(), [&](const auto &kept) {
        return kept->matches(hash, content, settings, boxMm);
    });
    added = found == m_jobs.rend();
    std::shared_ptr<Job> job;
    if (added) {
        job = std::make_shared<Job>(content, settings, boxMm, hash);
    } else {
        job = *found;
        // std::next(found).base() is the forward iterator to the found job; it is erased here and
        // pushed back below, which makes it the newest.
        m_jobs.erase(std::next(found).base());
    }
    // A job dropped while still queued is skipped by its worker; one under way finishes for
    // whoever waits on it.
    while (m_jobs.size() >= kKept)
        m_jobs.pop_front();
    m_jobs.push_back(job);
    return job;
}

void BarcodeLayoutCache::prefetch(const QString &content, const BarcodeSettings &settings,
                                  const QSizeF &boxMm)
{
    bool added = false;
    const std::shared_ptr<Job> job = jobFor(content, settings, boxMm, added);
    if (!added)
        return;
    // The task holds only a weak pointer, so a job evicted from the deque and held by no caller is
    // not kept alive by the queue.
    m_pool->start([weak = std::weak_ptr<Job>(job)] {
        if (const std::shared_ptr<Job> kept = weak.lock())
            kept->runOnce();
    });
}

std::shared_ptr<const BarcodeLayout> BarcodeLayoutCache::layout(const QString &content,
                                                                const BarcodeSettings &settings,
                                                                const QSizeF &boxMm)
{
    bool added = false;
    const std::shared_ptr<Job> job = jobFor(content, settings, boxMm, added);
    // If a worker already holds the claim, runOnce returns at once and get() blocks until that
    // worker sets the result.
    job->runOnce();
    return job->result.get();
}

BarcodeLayoutCache &barcodeLayouts()
{
    // A function-local static, built on the first call and shared by every later caller.
    static BarcodeLayoutCache cache;
    return cache;
}

} // namespace tovren::barcode
