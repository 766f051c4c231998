#pragma once

#include "report/barcode/BarcodeLayout.h"

#include <deque>
#include <memory>
#include <mutex>

class QThreadPool;

namespace tovren::barcode {

/// Codes laid out for painting, shared by the barcode objects of the process.
///
/// An export hands the codes of pages still to come over early (prefetch), and they are encoded
/// on worker threads while earlier pages are written; a code drawn again (a preview, the
/// designer) is not encoded again. A request taken up by no worker yet is worked on by the
/// thread that asks, so a drawing never waits behind the queue. Safe to use from any thread.
class BarcodeLayoutCache
{
public:
    /// How many layouts are kept: well above what an export looks ahead.
    static constexpr std::size_t kKept = 64;

    BarcodeLayoutCache();
    ~BarcodeLayoutCache();
    BarcodeLayoutCache(const BarcodeLayoutCache &) = delete;
    BarcodeLayoutCache &operator=(const BarcodeLayoutCache &) = delete;

    /// Starts laying the code out on a worker unless it is kept or under way.
    void prefetch(const QString &content, const BarcodeSettings &settings, const QSizeF &boxMm);
    /// The code laid out for painting (layOutBarcode): kept, finished by the worker at it, or
    /// made now.
    std::shared_ptr<const BarcodeLayout>
    layout(const QString &content, const BarcodeSettings &settings, const QSizeF &boxMm);

private:
    struct Job;
    /// The job for the request, found or added (then @p added is set), as the latest one.
    std::shared_ptr<Job> jobFor(const QString &content, const BarcodeSettings &settings,
                                const QSizeF &boxMm, bool &added);

    std::mutex m_mutex;
    std::deque<std::shared_ptr<Job>> m_jobs; // the latest last
    std::unique_ptr<QThreadPool> m_pool;
};

/// The cache the barcode objects of the process share.
BarcodeLayoutCache &barcodeLayouts();

} // namespace tovren::barcode
