// A test tree that reads two of its three records, one of them new.
TEST(Reader, ReadsTwo)
{
    expectMatchesRecord("read_here", "kept and read\n");
    expectMatchesRecord("new_one", "read, not kept before\n");
    const char* notARecord = "nobody_reads_this";
}
