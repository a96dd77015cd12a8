#include <variant>

#include "capture/vpn_manager.h"
#include "store/csv_export.h"
#include "store/database.h"
#include "store/export_share.h"
#include "store/har_export.h"
#include "store/pair_queries.h"

// The four export methods. Each settles in one order: statement finalized and
// connection closed, then a rejection from the method queue, or the share step
// and the resolution on the main queue.
namespace capture {
namespace {

// The error itself goes nowhere: the JavaScript side learns only that there
// is no file, and the store has printed why.
void settleExport(store::ExportResult result, PromiseResolveBlock resolve, const PromiseRejectBlock& reject) {
  if (auto* file = std::get_if<foundation::URL>(&result)) {
    store::scheduleShareExportFileAndResolve(std::move(*file), std::move(resolve));
  } else {
    rejectPlainly(reject);
  }
}

// Only the texts of the list count, in order; null is an empty list.
std::vector<std::string> textElements(const std::optional<host::Array>& list) {
  std::vector<std::string> texts;
  if (!list) return texts;
  for (const auto& element : *list) {
    if (element.is_string()) texts.push_back(element.get<std::string>());
  }
  return texts;
}

template <typename Export>
void exportCsvWith(Export runExport, PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  auto opened = store::openDatabase();
  auto* database = std::get_if<store::DatabaseConnection>(&opened);
  if (!database) return rejectPlainly(reject);
  store::ExportResult result = runExport(database->get());
  database->close();
  settleExport(std::move(result), std::move(resolve), reject);
}

template <typename Prepare>
void exportHarWith(Prepare prepare, PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  auto opened = store::openDatabase();
  auto* database = std::get_if<store::DatabaseConnection>(&opened);
  if (!database) return rejectPlainly(reject);
  store::PreparedStatement statement = prepare(database->get());
  if (!statement) {
    store::printQueryFailure(database->get());  // as the CSV export says it
    database->close();
    return rejectPlainly(reject);
  }
  store::ExportResult result = store::writeHar(statement.get());
  statement.finalize();
  database->close();
  settleExport(std::move(result), std::move(resolve), reject);
}

}  // namespace

void VPNManager::exportCsv(std::optional<std::string> host, PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  exportCsvWith([&](sqlite3* database) { return store::exportCsvForHost(database, host); }, std::move(resolve),
                std::move(reject));
}

void VPNManager::exportCsvByAgents(std::optional<host::Array> userAgents, PromiseResolveBlock resolve,
                                   PromiseRejectBlock reject) {
  exportCsvWith([agents = textElements(userAgents)](
                    sqlite3* database) { return store::exportCsvForUserAgents(database, agents); },
                std::move(resolve), std::move(reject));
}

void VPNManager::exportHar(std::optional<std::string> host, PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  exportHarWith([&](sqlite3* database) { return store::prepareHarQueryForHost(database, host); }, std::move(resolve),
                std::move(reject));
}

void VPNManager::exportHarByAgents(std::optional<host::Array> userAgents, PromiseResolveBlock resolve,
                                   PromiseRejectBlock reject) {
  exportHarWith([agents = textElements(userAgents)](
                    sqlite3* database) { return store::prepareHarQueryForUserAgents(database, agents); },
                std::move(resolve), std::move(reject));
}

}  // namespace capture
