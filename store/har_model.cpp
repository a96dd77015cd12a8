/*
 * Writes each HAR record as one JSON object through ObjectEncoder, member by member, so the member
 * order here is the order in the file. Nested records and lists are handed to member as they are.
 * The log is written in one of two ways: from its own entries alone, or from those followed by a
 * pull source. The pull source lets a whole export stream without holding every entry.
 */
#include "store/har_model.h"

namespace store {

JsonWriter::Failure encode(const HARHeader& header, JsonWriter& writer) {
  return ObjectEncoder(writer).member("name", header.name).member("value", header.value).close();
}

JsonWriter::Failure encode(const HARPostData& postData, JsonWriter& writer) {
  return ObjectEncoder(writer).member("mimeType", postData.mimeType).member("text", postData.text).close();
}

JsonWriter::Failure encode(const HARContent& content, JsonWriter& writer) {
  return ObjectEncoder(writer)
      .member("mimeType", content.mimeType)
      .member("text", content.text)
      .member("size", content.size)
      .close();
}

JsonWriter::Failure encode(const HARTimings& timings, JsonWriter& writer) {
  return ObjectEncoder(writer)
      .member("send", timings.send)
      .member("wait", timings.wait)
      .member("receive", timings.receive)
      .close();
}

// headersSize and bodySize go out with their -1 defaults unless they are set, and entryOfRow in
// the export never sets them.
JsonWriter::Failure encode(const HARRequest& request, JsonWriter& writer) {
  return ObjectEncoder(writer)
      .member("method", request.method)
      .member("url", request.url)
      .member("headers", request.headers)
      .member("httpVersion", request.httpVersion)
      .member("cookies", request.cookies)
      .member("queryString", request.queryString)
      .member("headersSize", request.headersSize)
      .member("bodySize", request.bodySize)
      .member("postData", request.postData)
      .close();
}

JsonWriter::Failure encode(const HARResponse& response, JsonWriter& writer) {
  return ObjectEncoder(writer)
      .member("status", response.status)
      .member("statusText", response.statusText)
      .member("headers", response.headers)
      .member("content", response.content)
      .member("httpVersion", response.httpVersion)
      .member("cookies", response.cookies)
      .member("redirectURL", response.redirectURL)
      .member("headersSize", response.headersSize)
      .member("bodySize", response.bodySize)
      .close();
}

// time, cache and timings are written with their zero and empty defaults, since entryOfRow fills
// none of them.
JsonWriter::Failure encode(const HAREntry& entry, JsonWriter& writer) {
  return ObjectEncoder(writer)
      .member("startedDateTime", entry.startedDateTime)
      .member("request", entry.request)
      .member("response", entry.response)
      .member("time", entry.time)
      .member("cache", entry.cache)
      .member("timings", entry.timings)
      .close();
}

JsonWriter::Failure encode(const HARCreator& creator, JsonWriter& writer) {
  return ObjectEncoder(writer).member("name", creator.name).member("version", creator.version).close();
}

namespace {

JsonWriter::Failure encodeLog(const HARLog& log, const HAREntrySource* moreEntries, JsonWriter& writer) {
  // Listed entries are written before pulled ones, and when there is no source the array ends
  // after the listed ones.
  auto entries = [&]() -> JsonWriter::Failure {
    for (const auto& entry : log.entries) {
      if (auto failure = encode(entry, writer)) return failure;
    }
    if (!moreEntries) return std::nullopt;
    // The loop ends at the first empty optional, and a failure stops it without asking the source
    // again.
    while (auto entry = (*moreEntries)()) {
      if (auto failure = encode(*entry, writer)) return failure;
    }
    return std::nullopt;
  };
  return ObjectEncoder(writer)
      .member("version", log.version)
      .member("creator", log.creator)
      .arrayMember("entries", entries)
      .close();
}

}  // namespace

// Without a source, a log writes only its own entries.
JsonWriter::Failure encode(const HARLog& log, JsonWriter& writer) { return encodeLog(log, nullptr, writer); }

JsonWriter::Failure encode(const HARFile& file, JsonWriter& writer) {
  return ObjectEncoder(writer).member("log", file.log).close();
}

// memberWrittenBy hands the log member to a callback so the source can be passed down to
// encodeLog, which the plain member overload has no room for.
JsonWriter::Failure encode(const HARFile& file, const HAREntrySource& moreEntries, JsonWriter& writer) {
  return ObjectEncoder(writer)
      .memberWrittenBy("log", [&] { return encodeLog(file.log, &moreEntries, writer); })
      .close();
}

}  // namespace store
