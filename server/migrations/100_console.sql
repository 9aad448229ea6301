-- The operations console: operators and their sessions, the configuration's history, bans,
-- the promo codes players reported redeeming, and the audit log of what operators did.
-- Logs name the operator by name, so they outlive the account.
CREATE TABLE operators (
    id              bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    name            text NOT NULL UNIQUE,
    password_hash   text NOT NULL,  -- encoded Argon2id, never the password
    wrong_passwords int NOT NULL DEFAULT 0,
    locked_until    timestamptz,
    created_at      timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE operator_sessions (
    id_hash     text PRIMARY KEY,  -- BLAKE2b of the cookie's id: the id itself is never stored
    operator_id bigint NOT NULL REFERENCES operators (id) ON DELETE CASCADE,
    created_at  timestamptz NOT NULL DEFAULT now(),
    expires_at  timestamptz NOT NULL
);
CREATE INDEX operator_sessions_by_expiry ON operator_sessions (expires_at);

CREATE TABLE config_history (
    id            bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    key           text NOT NULL,
    old_value     text,  -- NULL: the key was added
    new_value     text,  -- NULL: the key was removed
    operator_name text NOT NULL,
    changed_at    timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX config_history_by_key ON config_history (key, id);

CREATE TABLE player_bans (
    player_id     bigint PRIMARY KEY REFERENCES players (id),
    reason        text NOT NULL DEFAULT '',
    operator_name text NOT NULL,
    banned_at     timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE promo_redemptions (
    player_id   bigint NOT NULL REFERENCES players (id),
    promo_key   text NOT NULL,
    redeemed_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (player_id, promo_key)
);

CREATE TABLE audit_log (
    id            bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    operator_name text NOT NULL,
    action        text NOT NULL,  -- 'remove_record', 'ban', 'unban'
    target        text NOT NULL,
    detail        text NOT NULL DEFAULT '',
    at            timestamptz NOT NULL DEFAULT now()
);
