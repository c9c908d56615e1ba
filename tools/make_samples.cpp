// Does nothing and exits with status 0, as main's body is empty.
int main(){}
