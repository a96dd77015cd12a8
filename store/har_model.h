#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/object_encoder.h"

// The records of a HAR 1.2 document as the export writes it. Each writes
// itself with `encode`: one JSON object, its fields in declaration order.
namespace store {

// A name/value pair: headers, cookies and query parameters alike.
struct HARHeader {
  std::string name;
  std::string value;
};

struct HARPostData {
  std::string mimeType;
  std::string text;
};

struct HARContent {
  std::string mimeType;
  std::string text;
  std::int64_t size = 0;
};

struct HARTimings {
  std::int64_t send = 0;
  std::int64_t wait = 0;
  std::int64_t receive = 0;
};

struct HARRequest {
  std::string method;
  std::string url;
  std::vector<HARHeader> headers;
  std::string httpVersion;
  std::vector<HARHeader> cookies;
  std::vector<HARHeader> queryString;
  std::int64_t headersSize = -1;
  std::int64_t bodySize = -1;
  std::optional<HARPostData> postData;  // absent: no "postData" member at all
};

struct HARResponse {
  std::int64_t status = 0;
  std::string statusText;
  std::vector<HARHeader> headers;
  HARContent content;
  std::string httpVersion;
  std::vector<HARHeader> cookies;
  std::string redirectURL;
  std::int64_t headersSize = -1;
  std::int64_t bodySize = -1;
};

struct HAREntry {
  std::string startedDateTime;
  HARRequest request;
  HARResponse response;
  std::int64_t time = 0;
  std::map<std::string, std::string> cache;
  HARTimings timings;
};

struct HARCreator {
  std::string name;
  std::string version;
};

struct HARLog {
  std::string version;
  HARCreator creator;
  std::vector<HAREntry> entries;
};

// The document: one object with the single member "log".
struct HARFile {
  HARLog log;
};

// Each stops at the first field the writer fails on and gives that failure.
JsonWriter::Failure encode(const HARHeader& header, JsonWriter& writer);
JsonWriter::Failure encode(const HARPostData& postData, JsonWriter& writer);
JsonWriter::Failure encode(const HARContent& content, JsonWriter& writer);
JsonWriter::Failure encode(const HARTimings& timings, JsonWriter& writer);
JsonWriter::Failure encode(const HARRequest& request, JsonWriter& writer);
JsonWriter::Failure encode(const HARResponse& response, JsonWriter& writer);
JsonWriter::Failure encode(const HAREntry& entry, JsonWriter& writer);
JsonWriter::Failure encode(const HARCreator& creator, JsonWriter& writer);
JsonWriter::Failure encode(const HARLog& log, JsonWriter& writer);
JsonWriter::Failure encode(const HARFile& file, JsonWriter& writer);

// Gives the next entry of a log, or none after the last.
using HAREntrySource = std::function<std::optional<HAREntry>()>;

// Writes `file` as `encode` does, with the entries of its log followed by
// those `moreEntries` gives, each written before the next is asked for, so
// that a document of any length passes through memory one entry at a time.
JsonWriter::Failure encode(const HARFile& file, const HAREntrySource& moreEntries, JsonWriter& writer);

}  // namespace store
