-- Achievement progress per player, and the remote configuration's values.
CREATE TABLE achievements (
    player_id   bigint NOT NULL REFERENCES players (id),
    achievement text NOT NULL,
    progress    double precision NOT NULL,
    unlocked_at timestamptz,
    updated_at  timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (player_id, achievement)
);

CREATE TABLE config (
    key        text PRIMARY KEY,
    value      text NOT NULL,
    updated_at timestamptz NOT NULL DEFAULT now()
);
