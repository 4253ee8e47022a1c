-- A save of location 0 with every factory owned at level 50 and 52 office trucks, for timing
-- long runs: sqlite3 DIR/SaveData.db < tools/scripts/heavy_save.sql
CREATE TABLE IF NOT EXISTS save(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID;
PRAGMA user_version = 1;
INSERT OR REPLACE INTO save VALUES
  ('isActiveFactory', 'bool', 1),
  ('ownFactories', 'int_list', '[0,1,2,3,4]'),
  ('factoriesLevels', 'int_list', '[50,50,50,50,50]'),
  ('shopTrucksAmount', 'int', 52),
  ('tutorialLevel', 'int', 6);
