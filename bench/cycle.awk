# The calculation cycles of a redirected run written by awk from the same replies, byte for byte
# as Davururi writes them: the yardstick of the run benchmark (RunBench.cpp) for what a cycle's
# arithmetic and writing cost in a plain script. Five replies make a cycle: litres, kilometers,
# cost, the confirmation and the answer to another calculation.
BEGIN { RS = "\r"; ORS = "\r\n" }
{ reply[NR % 5] = $0 }
NR % 5 == 0 { cycle(reply[1], reply[2], reply[3], reply[4], reply[0]) }

function cycle(litres, kilometers, cost, confirmed, another) {
    print "Enter number of litres used, digits only ..."
    print "? " litres; print ""
    print "Enter number of kilometers travelled ..."
    print "? " kilometers; print ""
    print "Enter total amount paid for fuel (digits only please, e.g 14.53)"
    print "? " cost
    print "You have entered: "; print ""; print ""
    printf "%-19s%6.2f\r\n", "Litres = ", litres
    printf "%-19s%6.2f\r\n", "Kilometers = ", kilometers
    printf "%-19s$%5.2f\r\n", "Cost =", cost
    print ""; print "Is this correct? (y or n)"; print "? " confirmed
    print ""; print "Please wait..."; print ""; print ""
    printf "%30s%s\r\n", "", "Calculating..."
    print ""; print ""; print ""; print ""
    printf "%-59s%8.2f\r\n\r\n", "NUMBER OF KILOMETERS PER LITRE IS :", kilometers / litres
    printf "%-59s%8.2f\r\n\r\n", "NUMBER OF LITRES PER 100 KILOMETERS IS :", 100 * litres / kilometers
    printf "%-59s%8.2f\r\n\r\n", "NUMBER OF MILES PER GALLON IS :", kilometers / litres * 4.54609 / 1.609344
    printf "%-61s$%5.2f\r\n\r\n", "COST OF FUEL PER KILOMETER IS:", cost / kilometers
    printf "%-61s$%5.2f\r\n\r\n\r\n", "COST OF FUEL PER MILE IS:", cost / kilometers * 1.609344
    print "Would you like to do another calculation? (y or n)"
    print "? " another
}
