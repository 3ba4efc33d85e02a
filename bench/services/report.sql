-- The server's report of a score as one transaction (pgbench's view of the same work): the
-- account row locked, and for each of the three periods the entry read, written and its range
-- counted.
\set i random(1, 1000)
\set score random(0, 99999)
BEGIN;
SELECT 1 FROM accounts WHERE id = 'b' || lpad(to_hex(:i), 31, '0') FOR UPDATE;
SELECT score FROM scores WHERE board = 'pgbench' AND period = 0 AND period_start = 0 AND account_id = 'b' || lpad(to_hex(:i), 31, '0');
INSERT INTO scores VALUES ('pgbench', 0, 0, 'b' || lpad(to_hex(:i), 31, '0'), :score, -:score, 0, NULL) ON CONFLICT (board, period, period_start, account_id) DO UPDATE SET score = excluded.score, neg_score = excluded.neg_score;
INSERT INTO score_buckets VALUES ('pgbench', 0, 0, :score / 256, 1) ON CONFLICT (board, period, period_start, bucket) DO UPDATE SET count = score_buckets.count + 1;
SELECT score FROM scores WHERE board = 'pgbench' AND period = 1 AND period_start = 0 AND account_id = 'b' || lpad(to_hex(:i), 31, '0');
INSERT INTO scores VALUES ('pgbench', 1, 0, 'b' || lpad(to_hex(:i), 31, '0'), :score, -:score, 0, NULL) ON CONFLICT (board, period, period_start, account_id) DO UPDATE SET score = excluded.score, neg_score = excluded.neg_score;
INSERT INTO score_buckets VALUES ('pgbench', 1, 0, :score / 256, 1) ON CONFLICT (board, period, period_start, bucket) DO UPDATE SET count = score_buckets.count + 1;
SELECT score FROM scores WHERE board = 'pgbench' AND period = 2 AND period_start = 0 AND account_id = 'b' || lpad(to_hex(:i), 31, '0');
INSERT INTO scores VALUES ('pgbench', 2, 0, 'b' || lpad(to_hex(:i), 31, '0'), :score, -:score, 0, NULL) ON CONFLICT (board, period, period_start, account_id) DO UPDATE SET score = excluded.score, neg_score = excluded.neg_score;
INSERT INTO score_buckets VALUES ('pgbench', 2, 0, :score / 256, 1) ON CONFLICT (board, period, period_start, bucket) DO UPDATE SET count = score_buckets.count + 1;
COMMIT;
