-- Captured pairs as the tunnel extension records them: one row per request
-- and its response, headers as JSON objects with "Host" and "User-Agent"
-- spelt so, Date in seconds since 1970, bodies as bytes. Dated in the last
-- hour, the oldest from Safari, so that an export of every pair and one of
-- the weather app's pairs start at different minutes and get different names.
BEGIN;
CREATE TEMP TABLE Ago (Minutes REAL, Seconds REAL);
INSERT INTO Ago SELECT m, (julianday('now') - 2440587.5) * 86400.0 - m * 60 FROM (
  SELECT 47 AS m UNION ALL SELECT 46 UNION ALL SELECT 45 UNION ALL SELECT 31 UNION ALL SELECT 30 UNION ALL SELECT 12);

INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestBody, ResponseBody, RequestHeaders,
                       ResponseHeaders, URL, RequestStartTime, RequestEndTime, ResponseStartTime, ResponseEndTime)
SELECT 'GET', Seconds, 200, 'OK', NULL,
       CAST('<!doctype html><html><head><title>Example Domain</title></head><body><h1>Example Domain</h1></body></html>' AS BLOB),
       '{"Host":"www.example.com","User-Agent":"Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1","Accept":"text/html,application/xhtml+xml","Accept-Language":"en-GB,en;q=0.9","Accept-Encoding":"gzip, deflate, br","Connection":"keep-alive"}',
       '{"Content-Type":"text/html; charset=UTF-8","Content-Length":"105","Cache-Control":"max-age=604800","Date":"Wed, 16 Dec 2026 08:12:03 GMT","Server":"ECS (nyb/1D2E)","ETag":"\"3147526947\""}',
       '/', 0, 4, 61, 63
FROM Ago WHERE Minutes = 47;

INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestBody, ResponseBody, RequestHeaders,
                       ResponseHeaders, URL, RequestStartTime, RequestEndTime, ResponseStartTime, ResponseEndTime)
SELECT 'POST', Seconds, 401, 'Unauthorized', CAST('{"username":"ana@example.com","password":"••••••"}' AS BLOB),
       CAST('{"error":"invalid_credentials","message":"The user name or password is wrong."}' AS BLOB),
       '{"Host":"api.example.com","User-Agent":"Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1","Content-Type":"application/json","Content-Length":"55","Accept":"application/json","Referer":"https://www.example.com/"}',
       '{"Content-Type":"application/json","Content-Length":"79","WWW-Authenticate":"Bearer realm=\"api\"","Strict-Transport-Security":"max-age=31536000","X-Content-Type-Options":"nosniff"}',
       '/v1/login', 0, 2, 88, 90
FROM Ago WHERE Minutes = 46;

INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestBody, ResponseBody, RequestHeaders,
                       ResponseHeaders, URL, RequestStartTime, RequestEndTime, ResponseStartTime, ResponseEndTime)
SELECT 'GET', Seconds, 302, 'Found', NULL, NULL,
       '{"Host":"ads.example.com","User-Agent":"Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1","Accept":"*/*","Referer":"https://www.example.com/"}',
       '{"Location":"https://cdn.ads.example.com/banner-v2.js","Content-Length":"0","Cache-Control":"no-store"}',
       '/banner.js', 0, 1, 40, 40
FROM Ago WHERE Minutes = 45;

INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestBody, ResponseBody, RequestHeaders,
                       ResponseHeaders, URL, RequestStartTime, RequestEndTime, ResponseStartTime, ResponseEndTime)
SELECT 'GET', Seconds, 200, 'OK', NULL,
       CAST('{"city":"Lisbon","days":[{"date":"2026-12-16","high":16,"low":9,"sky":"rain"},{"date":"2026-12-17","high":15,"low":8,"sky":"cloudy"}]}' AS BLOB),
       '{"Host":"api.weather.example","User-Agent":"Weather/3.2 CFNetwork/1410.0.3 Darwin/22.6.0","Accept":"application/json","Authorization":"Bearer eyJhbGciOiJIUzI1NiJ9.demo","Accept-Language":"pt-PT"}',
       '{"Content-Type":"application/json; charset=utf-8","Content-Encoding":"identity","Cache-Control":"max-age=600","Expires":"Wed, 16 Dec 2026 08:38:00 GMT","Last-Modified":"Wed, 16 Dec 2026 08:20:00 GMT"}',
       '/v2/forecast?city=Lisbon&days=2', 0, 3, 120, 124
FROM Ago WHERE Minutes = 31;

INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestBody, ResponseBody, RequestHeaders,
                       ResponseHeaders, URL, RequestStartTime, RequestEndTime, ResponseStartTime, ResponseEndTime)
SELECT 'GET', Seconds, 200, 'OK', NULL,
       X'89504E470D0A1A0A0000000D49484452000000010000000108060000001F15C4890000000D4944415478DA63F8FFFF3F0005FE02FEA7D6A4F00000000049454E44AE426082',
       '{"Host":"cdn.weather.example","User-Agent":"Weather/3.2 CFNetwork/1410.0.3 Darwin/22.6.0","Accept":"image/png,image/*;q=0.8"}',
       '{"Content-Type":"image/png","Content-Length":"70","Cache-Control":"public, max-age=86400","ETag":"\"rain-1x\""}',
       '/icons/rain.png', 0, 1, 30, 31
FROM Ago WHERE Minutes = 30;

INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestBody, ResponseBody, RequestHeaders,
                       ResponseHeaders, URL, RequestStartTime, RequestEndTime, ResponseStartTime, ResponseEndTime)
SELECT 'GET', Seconds, 200, 'OK', NULL, CAST('{"status":"ok","version":"2026.12.1"}' AS BLOB),
       '{"Host":"api.example.com","User-Agent":"curl/8.5.0","Accept":"*/*"}',
       '{"Content-Type":"application/json","Content-Length":"37","Server":"nginx/1.25.3","X-Frame-Options":"DENY"}',
       '/v1/status', 0, 1, 25, 26
FROM Ago WHERE Minutes = 12;
COMMIT;
