#pragma once

#include <filesystem>
#include <string>

namespace capture {

// The authority's download page, served on the device's loopback interface.
inline constexpr const char* certificateDownloadPageURL = "http://localhost:16000/Bramblecourt.pem";

// Unless the authority is installed: on a Mac, shares ca_cert.pem itself; on
// a phone or pad, opens the download page. The check runs on the calling
// queue, the presentation is posted to the main queue.
void openCACertInstallPage();

// Main queue: the share sheet for the file at `path`, from the presenter.
void shareFileAtPath(const std::filesystem::path& path);
// Main queue: the page at `url` in a web page sheet with a done button.
void presentCertDownloadPage(const std::string& url);

}  // namespace capture
