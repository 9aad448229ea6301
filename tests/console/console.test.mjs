// The operations console driven the way an operator uses it, in headless Chromium, against the
// real server and database on loopback; the game's side is played by plain HTTP calls. Every
// page is photographed into $VOX_OUT/screens.
import { spawn, spawnSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { chromium } from "playwright-core";

const server = process.env.VOX_SERVER;
const out = process.env.VOX_OUT;
const data = process.env.VOX_DATA;
const password = "operator-pass-1";
mkdirSync(data, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
}

// An operator, its password given on standard input (the terminal prompt's pipe form).
for (const name of ["anna", "boris"]) {
  const add = spawnSync(server, ["--data-dir", data, "--add-operator", name], { input: password + "\n" });
  check(add.status === 0 && /operator \w+ added/.test(add.stdout), "--add-operator " + name + ": " + add.stdout + add.stderr);
}

// The server on a port of its own choosing.
// Eight workers, the server's least default: a kept-alive connection holds its worker until it
// idles, and the browser and this script keep several open.
const proc = spawn(server, ["--listen", "127.0.0.1:0", "--data-dir", data, "--threads", "8",
                            "--max-connections", "64"],
                   { stdio: ["ignore", "pipe", "inherit"] });
const base = await new Promise((resolve, reject) => {
  let text = "";
  const timer = setTimeout(() => reject(new Error("the server did not start: " + text)), 60000);
  proc.stdout.on("data", (d) => {
    text += d;
    const m = /listening on (http:\/\/[0-9.]+:\d+)/.exec(text);
    if (m) { clearTimeout(timer); resolve(m[1]); }
  });
  proc.on("exit", (code) => reject(new Error("the server stopped with " + code + ": " + text)));
});
console.log("server at " + base);

async function api(method, path, { token, body, headers = {} } = {}) {
  const h = { ...headers };
  if (token) h.Authorization = "Bearer " + token;
  if (body !== undefined) h["Content-Type"] = "application/json";
  const res = await fetch(base + path, { method, headers: h, body: body === undefined ? undefined : JSON.stringify(body) });
  const text = await res.text();
  let json = null;
  try { json = JSON.parse(text); } catch (e) { json = null; }
  return { status: res.status, json, headers: res.headers, text };
}

async function player(device, name) {
  const r = await api("POST", "/v1/auth/device", { body: { device_id: device, name } });
  return { id: r.json.player_id, token: r.json.token };
}

let submission = 0;
const submit = (p, score) => api("POST", "/v1/leaderboards/vox_high_score/records",
                                 { token: p.token, body: { score, submission_id: "s" + ++submission } });

const honest = await player("device-honest-01", "Крумпо");
const second = await player("device-second-02", "Мира");
const cheater = await player("device-cheater-03", "cheater");
check((await submit(honest, 420)).status === 200, "an honest record");
check((await submit(second, 300)).status === 200, "another record");
check((await submit(cheater, 99999)).status === 200, "the cheater's record");

const browser = await chromium.launch({
  executablePath: process.env.VOX_CHROMIUM,
  args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
const shots = [];
async function shot(page, name) {
  await page.screenshot({ path: `${out}/screens/${name}.png`, fullPage: true });
  shots.push(name);
}

try {
  // A phone-sized window: the console is meant to be usable from one.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, locale: "ru-RU" });
  // Waits for what the page shows, with bounds for a heavily loaded machine.
  context.setDefaultTimeout(60000);
  const page = await context.newPage();
  let reason = "";
  page.on("dialog", (d) => d.accept(reason));
  await page.goto(base + "/console");
  await page.waitForSelector("#page-signin:not([hidden])");
  await shot(page, "1-signin");

  // A wrong password.
  await page.fill("input[name=name]", "anna");
  await page.fill("input[name=password]", "not-the-password");
  await page.click("#signin-form button[type=submit]");
  await page.waitForSelector("#signin-error:not([hidden])");
  check((await page.textContent("#signin-error")).includes("Неверное имя или пароль"), "a wrong password is refused");
  await shot(page, "2-wrong-password");

  // Signing in.
  await page.fill("input[name=password]", password);
  await page.click("#signin-form button[type=submit]");
  await page.waitForSelector("#promo-table tbody tr[data-key=promocode2]");
  check(true, "signed in, the configuration page is shown");
  const cookies = await context.cookies();
  const session = cookies.find((c) => c.name === "vox_console");
  check(session && session.httpOnly && session.sameSite === "Strict" && session.path === "/console",
        "the session cookie is HttpOnly, SameSite=Strict, scoped to /console");
  check(!(await page.evaluate(() => document.cookie)).includes("vox_console"), "the page's script cannot read the session");

  // promocode2 changed from the page: the game's next GET /v1/config carries it, with a new ETag.
  const before = await api("GET", "/v1/config", { token: honest.token });
  const etag = before.headers.get("etag");
  await page.fill("#config-form input[name=key]", "promocode2");
  await page.fill("#config-form input[name=value]", "ВЕСНА2027");
  await page.click("#config-form button[type=submit]");
  await page.waitForFunction(() => document.querySelector("#promo-table tr[data-key=promocode2]")?.textContent.includes("ВЕСНА2027"));
  const after = await api("GET", "/v1/config", { token: honest.token, headers: { "If-None-Match": etag } });
  check(after.status === 200 && after.json.values.promocode2 === "ВЕСНА2027", "the next GET /v1/config carries the new promocode2");
  check(after.headers.get("etag") && after.headers.get("etag") !== etag, "with a new ETag");
  const again = await api("GET", "/v1/config", { token: honest.token, headers: { "If-None-Match": after.headers.get("etag") } });
  check(again.status === 304, "and the new ETag gives 304 until the next change");
  check((await page.textContent("#history-table tbody")).includes("ВЕСНА2027"), "the history shows the change");

  // Redemptions are counted once per player.
  const first = await api("POST", "/v1/promo/promocode2/redeemed", { token: honest.token, body: {} });
  const repeat = await api("POST", "/v1/promo/promocode2/redeemed", { token: honest.token, body: {} });
  await api("POST", "/v1/promo/promocode2/redeemed", { token: second.token, body: {} });
  check(first.json?.counted === true && repeat.json?.counted === false, "a player's redemption counts once");
  check((await api("POST", "/v1/promo/promocode2/redeemed", { body: {} })).status === 401, "a redemption needs a player's token");
  await page.reload();
  await page.waitForSelector("#promo-table tbody tr[data-key=promocode2]");
  const redeemed = await page.textContent("#promo-table tr[data-key=promocode2] td.num");
  check(redeemed.trim() === "2", "the promo table shows 2 redemptions of promocode2 (shows " + redeemed + ")");
  await shot(page, "3-config");

  // A request without the CSRF token, from the signed-in page itself, is refused.
  const noCsrf = await page.evaluate(async () => {
    const r = await fetch("/console/api/config/promocode1", { method: "PUT", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ value: "HACKED" }) });
    return r.status;
  });
  check(noCsrf === 403, "a change without the CSRF token is refused (" + noCsrf + ")");
  check((await api("GET", "/v1/config", { token: honest.token })).json.values.promocode1 !== "HACKED", "and changed nothing");

  // The cheater's record removed from the board page.
  await page.click("a[data-page=boards]");
  await page.selectOption("#board-select", "vox_high_score");
  await page.waitForSelector(`#board-table tr[data-player="${cheater.id}"]`);
  await shot(page, "4-board");
  reason = "невозможный счёт";
  await page.click(`#board-table tr[data-player="${cheater.id}"] button.danger >> nth=0`);
  await page.waitForSelector(`#board-table tr[data-player="${cheater.id}"]`, { state: "detached" });
  const board = await api("GET", "/v1/leaderboards/vox_high_score?limit=10", { token: honest.token });
  check(board.status === 200 && !board.json.entries.some((e) => e.player_id === cheater.id) &&
        board.json.entries[0].player_id === honest.id, "the board no longer holds the removed record");
  const around = await api("GET", "/v1/leaderboards/vox_high_score/around/me?n=1", { token: second.token });
  check(around.status === 200 && around.json.me?.rank === 2, "ranks close up at once (the second player is 2nd: " + around.text + ")");
  await page.waitForFunction(() => document.querySelector("#audit-table tbody")?.textContent.includes("remove_record"));
  check((await page.textContent("#audit-table tbody")).includes("невозможный счёт"), "the removal is in the audit log with its reason");

  // The cheater banned from a search: their next submission is refused.
  await page.fill("#search-form input[name=q]", "cheat");
  await page.click("#search-form button[type=submit]");
  await page.waitForSelector("#players-table tbody tr td.actions button");
  reason = "взлом";
  await page.click("#players-table tbody tr td.actions button");
  await page.waitForSelector("#players-table tbody tr.banned");
  const refused = await submit(cheater, 5);
  check(refused.status === 403, "a banned player's submission is refused with 403 (" + refused.status + ")");
  check((await submit(honest, 500)).status === 200, "others still submit");
  await page.waitForFunction(() => document.querySelector("#audit-table tbody")?.textContent.includes("(ban)"));
  await shot(page, "5-boards-after");

  // Health from the server's own metrics.
  await page.click("a[data-page=health]");
  await page.waitForSelector("#health-table tbody tr td.num");
  check((await page.textContent("#health-table tbody")).includes("/v1/leaderboards/{board}/records"), "the health page lists the routes");
  await shot(page, "6-health");

  // The two kinds of credential never stand in for each other.
  const cookieHeader = `vox_console=${session.value}`;
  check((await api("GET", "/console/api/session", { token: honest.token })).status === 401, "a player's token does not open the console");
  const asPlayer = await api("POST", "/v1/leaderboards/vox_high_score/records",
                             { headers: { Cookie: cookieHeader }, body: { score: 1, submission_id: "x1" } });
  check(asPlayer.status === 401, "a console session does not act as a player");
  check((await api("GET", "/console/api/session", { headers: { Cookie: cookieHeader } })).status === 200, "while it opens the console");

  // Five wrong passwords lock an account, even against the right one.
  const signin = (pw) => api("POST", "/console/api/signin", { body: { name: "boris", password: pw } });
  const codes = [];
  for (let i = 0; i < 5; i++) codes.push((await signin("wrong-" + i)).status);
  codes.push((await signin(password)).status);
  check(codes.join() === "401,401,401,401,429,429", "the fifth wrong password locks the account (" + codes.join() + ")");

  // Signing out ends the session on the server.
  await page.click("#signout");
  await page.waitForSelector("#page-signin:not([hidden])");
  check((await api("GET", "/console/api/session", { headers: { Cookie: cookieHeader } })).status === 401, "signing out ends the session");

  // The desk-sized view of the configuration page, for a look at the wider layout.
  await context.close();
  const desk = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  desk.setDefaultTimeout(60000);
  await desk.goto(base + "/console");
  await desk.fill("input[name=name]", "anna");
  await desk.fill("input[name=password]", password);
  await desk.click("#signin-form button[type=submit]");
  await desk.waitForSelector("#promo-table tbody tr[data-key=promocode2]");
  await shot(desk, "7-config-desk");
} catch (e) {
  check(false, "the run: " + e.stack);
} finally {
  await browser.close();
  proc.kill("SIGTERM");
}
console.log(`screenshots: ${shots.map((s) => out + "/screens/" + s + ".png").join(" ")}`);
console.log(failures ? `${failures} check(s) failed` : "all checks passed");
process.exit(failures ? 1 : 0);
