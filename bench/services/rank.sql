-- The server's rank read (pgbench's view of the same work): a player's entry, the counts of the
-- higher score ranges and the entries ahead within its own range.
\set i random(1, 1000000)
SELECT score AS s, achieved_at AS t FROM scores WHERE board = 'bench' AND period = 0 AND period_start = 0 AND account_id = 'b' || lpad(to_hex(:i), 31, '0') \gset
SELECT COALESCE(SUM(count), 0) FROM score_buckets WHERE board = 'bench' AND period = 0 AND period_start = 0 AND bucket > 2304 + :s / 256;
SELECT COUNT(*) FROM scores WHERE board = 'bench' AND period = 0 AND period_start = 0 AND neg_score >= -(:s / 256 * 256 + 255) AND neg_score <= -:s AND (neg_score, achieved_at, account_id) < (-:s, :t, 'b' || lpad(to_hex(:i), 31, '0'));
