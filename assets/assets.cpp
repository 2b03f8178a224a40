// The resources of this library are linked through its object files; this unit gives the
// library a body of its own.
namespace quintor::assets {
int linked = 1;
}
