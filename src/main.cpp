// Entry point of the client; the frame loop is wired in as the host grows.
int main() { return 0; }
