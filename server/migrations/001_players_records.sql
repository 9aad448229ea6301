-- Players, their records on the boards and the submissions already counted.
CREATE TABLE players (
    id          bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    device_hash bytea NOT NULL UNIQUE,  -- SHA-256 of the device id: the id itself is a credential
    name        text NOT NULL,
    created_at  timestamptz NOT NULL DEFAULT now(),
    updated_at  timestamptz NOT NULL DEFAULT now()
);

-- Orders every improvement of a record: equal scores rank by who reached theirs first.
CREATE SEQUENCE record_seq;

CREATE TABLE records (
    board      text NOT NULL,
    period     text NOT NULL,  -- 'all', or the day its period began ('2026-12-28')
    player_id  bigint NOT NULL REFERENCES players (id),
    score      bigint NOT NULL,
    seq        bigint NOT NULL,
    reached_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (board, period, player_id)
);
CREATE INDEX records_by_rank ON records (board, period, score DESC, seq);

CREATE TABLE submissions (
    player_id     bigint NOT NULL REFERENCES players (id),
    submission_id text NOT NULL,
    board         text NOT NULL,
    score         bigint NOT NULL,
    created_at    timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (player_id, submission_id)
);
