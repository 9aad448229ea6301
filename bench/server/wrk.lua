-- wrk script for the server benchmark: every request as a random one of the players whose tokens
-- are in $VOX_TOKENS; $VOX_MODE picks the call: write, top or around. Reads are made once per
-- thread (a few hundred, taken in turn), so the load generator spends its time sending.
local tokens = {}
local mode = os.getenv("VOX_MODE") or "top"
local board = os.getenv("VOX_BOARD") or "vox_skate_best"
for line in io.lines(os.getenv("VOX_TOKENS")) do tokens[#tokens + 1] = line end
local counter = 0
local thread_id = 0
local ready = {}
local next_ready = 0

function setup(thread)
  thread_id = thread_id + 1
  thread:set("tid", thread_id)
end

local function headers(token)
  return { ["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json" }
end

function init(args)
  math.randomseed(os.time() + (tid or 0) * 7919)
  if mode ~= "write" then
    local path = "/v1/leaderboards/" .. board .. "?limit=10"
    if mode == "around" then path = "/v1/leaderboards/" .. board .. "/around/me?n=5" end
    for i = 1, 512 do
      ready[i] = wrk.format("GET", path, headers(tokens[math.random(#tokens)]))
    end
  end
end

function request()
  if mode ~= "write" then
    next_ready = next_ready % #ready + 1
    return ready[next_ready]
  end
  counter = counter + 1
  local body = string.format('{"score":%d,"submission_id":"b%d-%d-%d"}',
                             math.random(0, 1000000), tid or 0, os.time(), counter)
  return wrk.format("POST", "/v1/leaderboards/" .. board .. "/records",
                    headers(tokens[math.random(#tokens)]), body)
end

function done(summary, latency, requests)
  io.write(string.format("RESULT requests=%d seconds=%.2f rps=%.0f p50_ms=%.2f p99_ms=%.2f non2xx=%d\n",
    summary.requests, summary.duration / 1e6, summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    (summary.errors.status or 0)))
end
