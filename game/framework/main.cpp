// Program entry of the game; start-up arrives with the application spine.
int main() { return 1; }
